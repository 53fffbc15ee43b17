/*
 * Sets a material's colour from the effect's coefficient at each update; without a material an
 * update does nothing.
 */
#include "effects/FxMaterialColor.h"

#include "platform/math/MathUtil.h"

FxMaterialColor::FxMaterialColor(MaterialHandle mat, const Color& from, const Color& to, float fxTime, bool _next)
    : Effect(fxTime, _next), _from(from), _to(to), _material(std::move(mat)) {}

void FxMaterialColor::Update() {
    if (_material) _material->color(Math::Lerp(_from, _to, GetCoeff()));
}
