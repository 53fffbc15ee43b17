#pragma once
#include "platform/scene/Component.h"

// Turns its object steadily about the screen's axis while it shows, a turn
// every m_period seconds (the win window's rays).
class Spin : public Component {
public:
    float m_period = 8.0f;
    float m_degrees = 360.0f;  // negative: the other way

    void OnUpdate() override;
    static void RegisterType();

private:
    float m_angle = 0.0f;
};
