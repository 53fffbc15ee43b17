#pragma once
#include "platform/scene/Component.h"

// Shrinks a fixed-size panel (its rect's size) to fit the canvas with a
// margin, so a window laid out for a tall phone screen also fits a wide one.
// It never grows the panel past m_maxScale.
class FitToScreen : public Component {
public:
    float m_margin = 32.0f;  // canvas units on every side
    float m_maxScale = 1.0f;

    void OnEnable() override { Fit(); }
    void OnUpdate() override { Fit(); }
    static void RegisterType();

private:
    void Fit();
};
