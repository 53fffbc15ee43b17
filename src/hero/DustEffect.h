#pragma once
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

class Hero;
class ParticleEmitter;

// A dust cloud on the ground under the hero while it skims low and fast, and
// the pacing of the light haptic pulses that the climb and the parachute ask for.
class DustEffect : public Component {
public:
    Ref<Hero> m_hero;
    float m_minHight = 4.0f;
    float m_minVelocity = 12.0f;
    float m_lifeTime = 0.0f;
    Ref<ParticleEmitter> m_DustParticle;
    RaycastHit hit;
    int m_layerMask = 0;
    bool m_canVibro = false;
    bool m_disable = false;

    void Reset(Hero& sender);
    void EnableDetect();
    void DisableDetect();
    void VibroEffect(float plusDelay);
    void VibroMethod(float plusDelay);
    void CanVibro();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    static void RegisterType();

private:
    void SetStartLifetime(float seconds);
};
