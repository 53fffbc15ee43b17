#pragma once
#include "effects/Effect.h"
#include "platform/core/Ref.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

// At its end, shows a texture on a sprite renderer in the current sprite's
// rectangle; acts on the renderer, not on the target.
class FxChangeTexture : public Effect {
public:
    FxChangeTexture(SpriteRenderer* renderer, TextureHandle texture, float fxTime, bool _next = false);
    void Update() override;

private:
    TextureHandle _texture;
    Ref<SpriteRenderer> _renderer;
};
