#pragma once
#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

// Moves one element of an ad's clip in real time: drifts it (wrapping round
// inside a box), bobs and spins it, beats its size and sways its colour.
// All at once, each off while its amount is 0; values in canvas units,
// degrees and seconds.
class AdClipMotion : public Component {
public:
    glm::vec2 m_drift{0.0f};      // units a second
    glm::vec2 m_wrap{0.0f};       // half size of the box it wraps in (0: no wrap on that axis)
    glm::vec2 m_bob{0.0f};        // amplitude of a to-and-fro
    float m_spin = 0.0f;          // degrees a second about the view axis
    float m_beat = 0.0f;          // relative size change
    float m_period = 1.0f;        // of the bob, the beat and the colour sway
    float m_phase = 0.0f;         // 0..1 of the period
    Color m_swayColor{0.0f};      // colour it sways to (transparent black: none)

    void OnStart() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    double m_started = 0.0;
    glm::vec2 m_home{0.0f};
    float m_baseAngle = 0.0f;
    glm::vec3 m_baseScale{1.0f};
    Color m_baseColor{1.0f};
};
