#pragma once
#include "platform/scene/Component.h"

// Shrinks a fixed-size panel (its rect's size) to fit the canvas's safe area
// (InSafeArea) with a margin, and centres it there, so a window laid out for a
// tall phone screen also fits a wide one and clears the notch and the bars.
// It never grows the panel past m_maxScale. The panel sits in the middle of
// its window.
class FitToScreen : public Component {
public:
    float m_margin = 32.0f;  // canvas units on every side
    float m_overhang = 0.0f; // more room at the top, for a banner standing out over the panel's edge
    float m_maxScale = 1.0f;

    void OnEnable() override { Fit(); }
    void OnUpdate() override { Fit(); }
    static void RegisterType();

private:
    void Fit();
};
