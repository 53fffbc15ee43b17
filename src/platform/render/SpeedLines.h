#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Color.h"
#include "platform/render/FxRandom.h"
#include "platform/render/FxVertex.h"
#include "platform/render/FxView.h"
#include "platform/scene/Component.h"

// Streaks rushing past the view while shown: they run along the main
// camera's forward axis, between an inner and an outer radius around it, and
// fade in when shown (or when the object turns on) and out when hidden.
class SpeedLines : public Component {
public:
    struct Streak {
        float angle;
        float radius;
        float z;
        float length;
    };

    int m_count = 40;
    Color m_color{1.0f, 1.0f, 1.0f, 0.55f};
    float m_innerRadius = 2.5f;
    float m_outerRadius = 7.0f;
    float m_length = 5.0f;
    float m_width = 0.05f;
    float m_speed = 60.0f;   // world units per second towards the view
    float m_depth = 40.0f;   // streaks start this far ahead
    float m_fadeTime = 0.3f; // seconds to fade in or out
    bool m_shown = true;

    void SetShown(bool on) { m_shown = on; }
    float Intensity() const { return m_intensity; }
    const std::vector<Streak>& Streaks() const { return m_streaks; }
    void Simulate(float dt);
    void AppendGeometry(std::vector<FxVertex>& out, const FxView& view) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    void Respawn(Streak& s, bool anywhere);
    std::vector<Streak> m_streaks;
    FxRandom m_random;
    float m_intensity = 0.0f;
};
