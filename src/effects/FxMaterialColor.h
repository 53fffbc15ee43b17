#pragma once
#include "effects/Effect.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

// Blends a material's main colour; acts on the material, not on the target.
class FxMaterialColor : public Effect {
public:
    FxMaterialColor(MaterialHandle mat, const Color& from, const Color& to, float fxTime, bool _next = false);
    void Update() override;

private:
    Color _from;
    Color _to;
    MaterialHandle _material;
};
