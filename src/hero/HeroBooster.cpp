/*
 * Drives a bar that eases toward the ring score handed to UpdateSlider, and a forward thrust that
 * spends it. Reset sizes the bar to the number of "Ring" nodes in the scene, so it has to run
 * after they exist. AplyBooster raises two flags: m_applyBooster lasts while the bar stays above
 * BoostUntil, and m_finish lasts until the next Reset and stops the bar from filling again.
 * OnFixedUpdate reads both flags, and bar changes after creation go through SetBar.
 */
#include "hero/HeroBooster.h"

#include <algorithm>
#include <cmath>

#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/math/Trig.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Slider.h"

namespace {
constexpr float BoostUntil = 0.5f;
constexpr float BoostAttitude = 0.8f;
}  // namespace

// Copies the slider's state, so the first eased step starts from what the scene shows and not from
// 0.
void HeroBooster::OnCreate() {
    // A bar set up in the scene keeps its range until the first Reset.
    if (Slider* s = m_BoosterSlider.Get()) {
        m_max = s->m_maxValue;
        m_value = s->value();
    }
}

void HeroBooster::Reset() {
    m_finish = false;
    m_curScoreRing = 0;
    m_Rings.clear();
    std::vector<Node*> rings;
    Engine::Get().GetScene().FindAllWithTag("Ring", rings);
    for (Node* r : rings) m_Rings.emplace_back(r);
    ResetSlider(static_cast<int>(m_Rings.size()));
}

void HeroBooster::ResetSlider(int maxValue) {
    m_max = static_cast<float>(maxValue);
    if (Slider* s = m_BoosterSlider.Get()) s->m_maxValue = m_max;
    SetBar(0.0f);
}

// Stores the target only; OnFixedUpdate moves the bar, and SetBar holds a score above the ring
// count at m_max.
void HeroBooster::UpdateSlider(int scoreRing) { m_curScoreRing = scoreRing; }

void HeroBooster::SetBar(float value) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    m_value = std::clamp(value, 0.0f, std::max(m_max, 0.0f));
    if (Slider* s = m_BoosterSlider.Get()) s->value(m_value);
}

void HeroBooster::AplyBooster() {
    Hero* hero = m_Hero.Get();
    if (!hero) return;
    hero->finishMovement = FinishMovement::Of<HeroBooster, &HeroBooster::BoosterAction>(this);
    hero->SetAttitude(BoostAttitude);
    if (hero->m_rb) hero->m_rb->SetUseGravity(false);
    m_applyBooster = true;
    m_finish = true;
    if (auto* flame = GetNode()->GetComponent<ParticleEmitter>()) flame->Play();
}

void HeroBooster::BoosterAction() {
    Hero* hero = m_Hero.Get();
    if (!hero) return;
    const float dt = Engine::Get().GetClock().FixedDeltaTime();
    if (hero->m_rb) hero->m_rb->AddForce(glm::vec3(0, 0, 1) * m_forceBoost, ForceMode::Force);
    // Eases from the 0.8 set by AplyBooster toward 1. The node's pitch is minus the arc cosine, so
    // it goes from about -37 degrees to 0.
    const float attitude = Math::Lerp(hero->State().attitude, 1.0f, dt);
    hero->SetAttitude(attitude);
    GetNode()->SetLocalRotation(Math::Pitch(-Math::Acos(Math::Clamp(attitude, -1.0f, 1.0f))));
}

void HeroBooster::OnFixedUpdate() {
    const float dt = Engine::Get().GetClock().FixedDeltaTime();
    if (m_applyBooster) {
        // The bar drains before the test, so the thrust depends on this step's value. With
        // m_lerpBarDecrease at 0.5 and a step of 0.02 s, a bar of 3 drops to 2.97.
        SetBar(Math::Lerp(m_value, 0.0f, m_lerpBarDecrease * dt));
        if (m_value > BoostUntil) {
            BoosterAction();
        } else {
            m_applyBooster = false;
            if (auto* flame = GetNode()->GetComponent<ParticleEmitter>()) flame->Stop();
        }
    }
    if (m_finish) {
        if (!m_applyBooster) SetBar(Math::Lerp(m_value, 0.0f, m_lerpBarDecrease * dt));
        return;
    }
    SetBar(Math::Lerp(m_value, static_cast<float>(m_curScoreRing), m_lerpBarIncrease * dt));
}

void HeroBooster::RegisterType() {
    TypeRegistry::Instance()
        .Register<HeroBooster>("HeroBooster")
        .Field("m_Hero", &HeroBooster::m_Hero)
        .Field("m_BoosterSlider", &HeroBooster::m_BoosterSlider)
        .Field("m_lerpBarIncrease", &HeroBooster::m_lerpBarIncrease)
        .Field("m_lerpBarDecrease", &HeroBooster::m_lerpBarDecrease)
        .Field("m_forceBoost", &HeroBooster::m_forceBoost)
        .Method("Reset", &HeroBooster::Reset)
        .Method("UpdateSlider", &HeroBooster::UpdateSlider)
        .Method("AplyBooster", &HeroBooster::AplyBooster);
}
