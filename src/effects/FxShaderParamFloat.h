#pragma once
#include <string>

#include "effects/Effect.h"
#include "platform/render/Material.h"

// Blends a named float property of a material.
class FxShaderParamFloat : public Effect {
public:
    FxShaderParamFloat(MaterialHandle mat, std::string param, float from, float to, float fxTime, bool _next = false);
    void Update() override;

private:
    float _from;
    float _to;
    std::string _param;
    MaterialHandle _material;
};
