/*
 * Moves a fixed set of streaks towards the view and turns the visible ones into quads. OnCreate
 * fills the set; from then on Simulate moves the streaks and reuses those that have passed. Their
 * positions are relative to the view, and AppendGeometry gives them a place in the world only
 * while drawing.
 */
#include "platform/render/SpeedLines.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/app/Engine.h"
#include "platform/app/Random.h"
#include "platform/math/MathUtil.h"
#include "platform/render/EnabledList.h"
#include "platform/scene/Node.h"
#include "platform/scene/PoseHistory.h"
#include "platform/scene/TypeBuilder.h"

void SpeedLines::OnCreate() {
    m_random.Seed(Random::CurrentSeed() * 40503U ^ PathHash(*GetNode()));
    // The set is sized just here, so a later change of m_count does not alter it; a negative count
    // gives none.
    m_streaks.resize(static_cast<size_t>(std::max(m_count, 0)));
    for (Streak& s : m_streaks) Respawn(s, true);
}

void SpeedLines::OnEnable() {
    EnabledList<SpeedLines>::Add(this);
    m_intensity = 0.0f;
}

void SpeedLines::OnDisable() { EnabledList<SpeedLines>::Remove(this); }

// Only for the eye: in a slow view it slows with the picture.
void SpeedLines::OnUpdate() { Simulate(Engine::Get().GetClock().DeltaTime() * PoseHistory::ViewRateOf()); }

// The first fill spreads streaks over the whole depth. Later ones start beyond it, between 40 and
// 50 for a depth of 40, so that they do not return as one ring.
void SpeedLines::Respawn(Streak& s, bool anywhere) {
    s.angle = m_random.Range(0.0f, 2.0f * Math::Pi);
    s.radius = m_random.Range(m_innerRadius, m_outerRadius);
    s.length = m_length * m_random.Range(0.6f, 1.4f);
    s.z = anywhere ? m_random.Range(0.0f, m_depth) : m_depth + m_random.Range(0.0f, m_depth * 0.25f);
}

void SpeedLines::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const float target = m_shown ? 1.0f : 0.0f;
    // With a fade time of 0.3, a dt of 0.03 moves the intensity by 0.1; a fade time of zero jumps
    // to the target.
    const float step = m_fadeTime > 0.0f ? dt / m_fadeTime : 1.0f;
    m_intensity = m_intensity < target ? std::min(m_intensity + step, target) : std::max(m_intensity - step, target);
    for (Streak& s : m_streaks) {
        s.z -= m_speed * dt;
        // Waits until the far end has passed the view too.
        if (s.z + s.length < 0.0f) Respawn(s, false);
    }
}

void SpeedLines::AppendGeometry(std::vector<FxVertex>& out, const FxView& view) const {
    if (m_intensity <= 0.0f) return;
    for (const Streak& s : m_streaks) {
        const glm::vec3 offset = view.right * (std::cos(s.angle) * s.radius) + view.up * (std::sin(s.angle) * s.radius);
        const glm::vec3 a = view.position + offset + view.forward * s.z;
        const glm::vec3 b = a + view.forward * s.length;
        // Fade in with distance from the view and at the far end.
        const float nearFade = Math::Clamp01(s.z / 2.0f);
        // For a depth of 40 the fade covers the last 12 units: a streak at z = 34 is at half
        // strength.
        const float farFade = Math::Clamp01((m_depth - s.z) / (m_depth * 0.3f));
        Color c = m_color;
        // The near fade starts at 0.3 and is full from z = 1.4.
        c.w *= m_intensity * std::min(nearFade + 0.3f, 1.0f) * farFade;
        if (c.w <= 0.0f) continue;
        // The side runs around the axis, which turns the ribbon's flat face to the view. It needs
        // a radius above zero, or there is no direction to normalise.
        const glm::vec3 side = glm::normalize(glm::cross(view.forward, offset)) * (m_width * 0.5f);
        Color tail = c;
        tail.w = 0.0f;
        out.push_back({a - side, {0.5f, 0.0f}, c});
        out.push_back({b - side, {0.5f, 0.0f}, tail});
        out.push_back({b + side, {0.5f, 1.0f}, tail});
        out.push_back({a - side, {0.5f, 0.0f}, c});
        out.push_back({b + side, {0.5f, 1.0f}, tail});
        out.push_back({a + side, {0.5f, 1.0f}, c});
    }
}

void SpeedLines::RegisterType() {
    TypeRegistry::Instance()
        .Register<SpeedLines>("SpeedLines")
        .Field("m_count", &SpeedLines::m_count)
        .Field("m_color", &SpeedLines::m_color)
        .Field("m_innerRadius", &SpeedLines::m_innerRadius)
        .Field("m_outerRadius", &SpeedLines::m_outerRadius)
        .Field("m_length", &SpeedLines::m_length)
        .Field("m_width", &SpeedLines::m_width)
        .Field("m_speed", &SpeedLines::m_speed)
        .Field("m_depth", &SpeedLines::m_depth)
        .Field("m_fadeTime", &SpeedLines::m_fadeTime)
        .Field("m_shown", &SpeedLines::m_shown)
        .Method("SetShown", &SpeedLines::SetShown);
}
