/*
 * Shows and hides the hand trails by changing how long they last. Activate picks growing or
 * shrinking from the speed, and does nothing while m_enableTrail is off. Growing puts each trail
 * on its hand and moves the shared m_TrailTime toward 0.5; shrinking moves it toward 0 and, once
 * it is short, lets the trails go and switches the hand nodes off.
 */
#include "hero/HandsTrail.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/TypeBuilder.h"

void HandsTrail::OnCreate() { EnadleTrail(false); }

void HandsTrail::EnadleTrail(bool enable) {
    for (auto& hand : m_hands)
        if (Node* n = hand.Get()) n->SetActive(enable);
}

// Switching on starts with the hands hidden; the next Activate decides whether they show.
void HandsTrail::Enable(bool enable) {
    m_enableTrail = enable;
    if (enable) EnadleTrail(false);
}

void HandsTrail::Reset() {
    if (m_enableTrail) EnadleTrail(false);
}

// `alwaysEnable` skips the speed test but not m_enableTrail. The test is strict: at the default
// 12, a speed of exactly 12 does not show trails.
void HandsTrail::Activate(float speed, bool alwaysEnable) {
    if (!m_enableTrail) return;
    ShowTrail(alwaysEnable || m_minSpeedAtcivate < speed);
}

void HandsTrail::ShowTrail(bool show) {
    const float dt = Engine::Get().GetClock().DeltaTime();
    // Trails and hands pair up by index, so the shorter list sets how many are handled.
    const size_t count = std::min(m_trailRenders.size(), m_hands.size());
    if (show) {
        for (size_t i = 0; i < count; ++i) {
            TrailRenderer* trail = m_trailRenders[i].Get();
            Node* hand = m_hands[i].Get();
            if (!trail || !hand) continue;
            Node* n = trail->GetNode();
            // A trail that came off while hiding goes back under its hand; the zero local position
            // then puts it right on the anchor.
            if (n->Parent() != hand) n->SetParent(hand, false);
            n->SetLocalPosition(glm::vec3(0.0f));
            // Closes the fraction dt of the gap to 0.5: from 0 with dt 0.02 it becomes 0.01.
            m_TrailTime = Math::Lerp(m_TrailTime, 0.5f, dt);
            trail->SetTime(m_TrailTime);
        }
        EnadleTrail(true);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        TrailRenderer* trail = m_trailRenders[i].Get();
        if (!trail) continue;
        // Shrinks at twice the growing rate: 0.5 with dt 0.02 becomes 0.48.
        m_TrailTime = Math::Lerp(m_TrailTime, 0.0f, 2.0f * dt);
        trail->SetTime(m_TrailTime);
        if (m_TrailTime < 0.15f) {
            // Off the hand it stays where it is in the world and fades there.
            trail->GetNode()->SetParent(nullptr, true);
            // Comes after the detaching, so this trail is no longer under a hand that goes
            // inactive.
            EnadleTrail(false);
        }
    }
}

void HandsTrail::RegisterType() {
    TypeRegistry::Instance()
        .Register<HandsTrail>("HandsTrail")
        .Field("m_hands", &HandsTrail::m_hands)
        .Field("m_minSpeedAtcivate", &HandsTrail::m_minSpeedAtcivate)
        .Field("m_trailRenders", &HandsTrail::m_trailRenders)
        .Field("m_enableTrail", &HandsTrail::m_enableTrail)
        .Method("EnadleTrail", &HandsTrail::EnadleTrail)
        .Method("Enable", &HandsTrail::Enable)
        .Method("Reset", &HandsTrail::Reset);
}
