#pragma once
#include <glm/glm.hpp>

#include "platform/render/Texture.h"

// A rectangle of a texture (in pixels, from the bottom left) with a pivot (0..1).
struct Sprite {
    TextureHandle texture;
    glm::vec4 rect{0.0f};  // x, y, width, height
    glm::vec2 pivot{0.5f, 0.5f};

    bool IsSet() const { return texture != nullptr; }
    // The whole texture, pivot in the centre.
    static Sprite Whole(TextureHandle texture);
};
