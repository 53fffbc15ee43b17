/*
 * Covers a whole texture, reading its size before the handle is moved away; a null handle leaves
 * the rect zero.
 */
#include "platform/render/Sprite.h"

Sprite Sprite::Whole(TextureHandle texture) {
    Sprite s;
    if (texture) s.rect = {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s.texture = std::move(texture);
    return s;
}
