/*
 * Each update recomputes the value from the effect's coefficient, so no blend state is kept
 * between frames.
 */
#include "effects/FxShaderParamFloat.h"

#include "platform/math/MathUtil.h"

FxShaderParamFloat::FxShaderParamFloat(MaterialHandle mat, std::string param, float from, float to, float fxTime,
                                       bool _next)
    : Effect(fxTime, _next), _from(from), _to(to), _param(std::move(param)), _material(std::move(mat)) {}

void FxShaderParamFloat::Update() {
    // Skipped without a material; from 2 to 4, a coefficient of 0.5 writes 3.
    if (_material) _material->SetFloat(_param, Math::Lerp(_from, _to, GetCoeff()));
}
