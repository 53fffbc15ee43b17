#pragma once
#include "platform/scene/Component.h"

class AudioSource;
class Hero;

// The wind in the hero's ears: a looping sound that swells and rises in pitch
// with the hero's speed (the parachute's slow fall hushes it); silent below
// `m_minSpeed`, when sound is muted, before the first touch and after a crash.
class WindSound : public Component {
public:
    Ref<AudioSource> m_wind;
    float m_minSpeed = 10.0f;
    float m_maxSpeed = 30.0f;
    float m_minPitch = 0.7f;
    float m_maxPitch = 1.6f;
    float m_maxVolume = 0.6f;

    // 0 at `m_minSpeed` and below, 1 at `m_maxSpeed` and above.
    float Strength(float speed) const;

    void OnCreate() override;
    void OnUpdate() override;
    static void RegisterType();

private:
    Hero* m_hero = nullptr;
};
