#pragma once
#include "platform/render/Sprite.h"
#include "platform/ui/UiGraphic.h"

// A UI picture; without a sprite it is a plain rectangle of its colour.
// The fill amount shows that part of it (0..1), filled from the left.
class Image : public UiGraphic {
public:
    Sprite m_sprite;
    float m_fillAmount = 1.0f;

    float fillAmount() const { return m_fillAmount; }
    void fillAmount(float f) { m_fillAmount = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

    static void RegisterType();
};
