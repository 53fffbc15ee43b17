/*
 * Waits out its duration and then swaps the sprite in one step, with no blend.
 */
#include "effects/FxChangeTexture.h"

FxChangeTexture::FxChangeTexture(SpriteRenderer* renderer, TextureHandle texture, float fxTime, bool _next)
    : Effect(fxTime, _next), _texture(std::move(texture)), _renderer(renderer) {}

void FxChangeTexture::Update() {
    // Relies on the processor updating an effect once its time is up, before removing it.
    if (!IsEnd()) return;
    SpriteRenderer* r = _renderer.Get();
    if (!r) return;
    // Only the rectangle carries over from the old sprite.
    Sprite s;
    s.texture = _texture;
    s.rect = r->m_sprite.rect;
    s.pivot = {0.5f, 0.5f};
    r->m_sprite = s;
}
