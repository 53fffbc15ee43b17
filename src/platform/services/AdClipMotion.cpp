/*
 * Animates a UI element from values captured at start. OnStart records the time, position, angle,
 * scale and colour; OnUpdate computes each result afresh from those and the elapsed real time, so
 * no error builds up from frame to frame.
 */
#include "platform/services/AdClipMotion.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"

namespace {
// Brings v into [-half, half). With half 100, 130 gives floor(230 / 200) = 1 and so -70, while 100
// itself becomes -100.
float Wrap(float v, float half) {
    if (half <= 0.0f) return v;
    const float span = 2.0f * half;
    return v - span * std::floor((v + half) / span);
}
}  // namespace

void AdClipMotion::OnStart() {
    m_started = Engine::Get().GetClock().RealTimePrecise();
    if (UiRect* r = GetNode()->GetComponent<UiRect>()) m_home = r->anchoredPosition();
    m_baseAngle = glm::degrees(glm::eulerAngles(GetNode()->LocalRotation()).z);
    m_baseScale = GetNode()->LocalScale();
    if (UiGraphic* g = GetNode()->GetComponent<UiGraphic>()) m_baseColor = g->color();
}

void AdClipMotion::OnUpdate() {
    // Subtracts in double before narrowing, so a long-running clock does not cost precision.
    const float t = static_cast<float>(Engine::Get().GetClock().RealTimePrecise() - m_started);
    // One sine drives bob, beat and colour. With period 2 and phase 0.25 it starts at its peak, 1,
    // and passes 0 at half a second. A period of 0 or less counts as 1.
    const float wave = std::sin(6.2831853f * (t / (m_period > 0.0f ? m_period : 1.0f) + m_phase));
    if (UiRect* r = GetNode()->GetComponent<UiRect>()) {
        glm::vec2 p = m_home + m_drift * t;
        p.x = Wrap(p.x, m_wrap.x);
        p.y = Wrap(p.y, m_wrap.y);
        // The bob is added after wrapping, so it may carry the element past the box edge. The
        // position is written on each update, even with no drift or bob.
        r->anchoredPosition(p + m_bob * wave);
    }
    if (m_spin != 0.0f)
        GetNode()->SetLocalRotation(glm::angleAxis(glm::radians(m_baseAngle + m_spin * t), glm::vec3(0.0f, 0.0f, 1.0f)));
    if (m_beat != 0.0f) GetNode()->SetLocalScale(m_baseScale * (1.0f + m_beat * wave));
    // Maps the wave from -1..1 to 0..1: -1 shows the base colour, 0 the halfway mix, 1 the sway
    // colour.
    if (m_swayColor != Color(0.0f))
        if (UiGraphic* g = GetNode()->GetComponent<UiGraphic>()) g->color(glm::mix(m_baseColor, m_swayColor, 0.5f + 0.5f * wave));
}

void AdClipMotion::RegisterType() {
    TypeRegistry::Instance()
        .Register<AdClipMotion>("AdClipMotion")
        .Field("m_drift", &AdClipMotion::m_drift)
        .Field("m_wrap", &AdClipMotion::m_wrap)
        .Field("m_bob", &AdClipMotion::m_bob)
        .Field("m_spin", &AdClipMotion::m_spin)
        .Field("m_beat", &AdClipMotion::m_beat)
        .Field("m_period", &AdClipMotion::m_period)
        .Field("m_phase", &AdClipMotion::m_phase)
        .Field("m_swayColor", &AdClipMotion::m_swayColor);
}
