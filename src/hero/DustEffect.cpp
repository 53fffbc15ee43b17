/*
 * Eases one particle lifetime up while the hero is fast and near the ground, and down to zero
 * otherwise, handing it to the emitter each frame. Apart from that, m_canVibro works as a gate
 * that drops haptic requests until a delayed call opens it again.
 */
#include "hero/DustEffect.h"

#include "data/Vibro.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Layers.h"
#include "platform/scene/TypeBuilder.h"

void DustEffect::OnCreate() {
    m_hero = Ref<Hero>(Hero::FromGame());
    // The handler captures this, so OnDestroy must remove it under the same key.
    Hero::AddPlayerIsDie(this, [this](Hero& sender) { Reset(sender); });
    m_layerMask = Layers::GetMask({"Ground"});
    m_canVibro = true;
}

void DustEffect::OnDestroy() { Hero::RemovePlayerIsDie(this); }

void DustEffect::Reset(Hero&) { m_lifeTime = 0.0f; }

void DustEffect::EnableDetect() { m_disable = false; }

void DustEffect::DisableDetect() {
    m_lifeTime = 0.0f;
    // Set here because OnUpdate returns early while disabled and would leave the emitter at its
    // last lifetime.
    SetStartLifetime(0.0f);
    m_disable = true;
}

void DustEffect::SetStartLifetime(float seconds) {
    if (ParticleEmitter* e = m_DustParticle.Get()) e->SetStartLifetime(seconds);
}

void DustEffect::OnUpdate() {
    Hero* hero = m_hero.Get();
    if (m_disable || !hero || !hero->m_rb) return;
    const float dt = Engine::Get().GetClock().DeltaTime();
    const glm::vec3 from = hero->GetNode()->Position();
    // The speed test comes first, so a slow hero costs no raycast; the ray's length is the
    // greatest height that raises dust.
    if (hero->m_rb->Velocity().z > m_minVelocity &&
        Physics::Raycast(from, glm::vec3(0, -1, 0), m_minHight, m_layerMask, hit)) {
        // Fades in at twice the rate it fades out: from 0 with dt 0.02, one frame gives 0.7 * 0.04
        // = 0.028.
        m_lifeTime = Math::Lerp(m_lifeTime, 0.7f, 2.0f * dt);
        if (ParticleEmitter* e = m_DustParticle.Get()) e->GetNode()->SetPosition(hit.point + glm::vec3(0, 0.5f, 0));
        SetStartLifetime(m_lifeTime);
        return;
    }
    m_lifeTime = Math::Lerp(m_lifeTime, 0.0f, dt);
    SetStartLifetime(m_lifeTime);
}

void DustEffect::VibroEffect(float plusDelay) {
    m_canVibro = false;
    Vibro::Light();
    // Invoked by name, so CanVibro has to stay registered in RegisterType. A plusDelay of 0.1
    // keeps the gate shut for 0.12 seconds.
    Invoke("CanVibro", plusDelay + 0.02f);
}

void DustEffect::VibroMethod(float plusDelay) {
    if (m_canVibro) VibroEffect(plusDelay);
}

void DustEffect::CanVibro() { m_canVibro = true; }

void DustEffect::RegisterType() {
    TypeRegistry::Instance()
        .Register<DustEffect>("DustEffect")
        .Field("m_minHight", &DustEffect::m_minHight)
        .Field("m_minVelocity", &DustEffect::m_minVelocity)
        .Field("m_DustParticle", &DustEffect::m_DustParticle)
        .Method("EnableDetect", &DustEffect::EnableDetect)
        .Method("DisableDetect", &DustEffect::DisableDetect)
        .Method("VibroMethod", &DustEffect::VibroMethod)
        .Method("CanVibro", &DustEffect::CanVibro);
}
