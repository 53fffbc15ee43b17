#pragma once
#include <glm/glm.hpp>

#include "platform/render/Sprite.h"
#include "platform/ui/UiGraphic.h"

// A UI picture; without a sprite it is a plain rectangle of its colour.
// The fill amount shows that part of it (0..1), filled from the left.
// Sliced: the sprite's border (left, bottom, right, top, in its pixels, each
// drawn as m_borderScale canvas units a pixel) keeps its size at the corners
// and edges while the middle stretches: rounded panels of any size.
class Image : public UiGraphic {
public:
    enum class Type { Simple = 0, Sliced = 1 };

    Sprite m_sprite;
    float m_fillAmount = 1.0f;
    Type m_type = Type::Simple;
    glm::vec4 m_border{0.0f};
    float m_borderScale = 1.0f;

    float fillAmount() const { return m_fillAmount; }
    void fillAmount(float f) { m_fillAmount = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

    static void RegisterType();
};
