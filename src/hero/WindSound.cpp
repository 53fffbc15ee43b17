/*
 * Turns the hero's speed into the volume and pitch of a looping sound. Each frame OnUpdate reads
 * the flight state, Strength maps the speed to 0..1, and that one factor drives both values. The
 * Hero must sit on the same node, or OnUpdate does nothing.
 */
#include "hero/WindSound.h"

#include <algorithm>
#include <cmath>

#include "data/SoundsMan.h"
#include "hero/Hero.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeBuilder.h"

void WindSound::OnCreate() { m_hero = GetNode()->GetComponent<Hero>(); }

float WindSound::Strength(float speed) const {
    // An empty or reversed range would divide by zero or flip the ramp, so it becomes a plain
    // on/off step at m_minSpeed.
    if (m_maxSpeed <= m_minSpeed) return speed > m_minSpeed ? 1.0f : 0.0f;
    return std::clamp((speed - m_minSpeed) / (m_maxSpeed - m_minSpeed), 0.0f, 1.0f);
}

void WindSound::OnUpdate() {
    AudioSource* wind = m_wind.Get();
    if (!wind || !m_hero) return;
    const FlightState s = m_hero->State();
    const bool flying = s.started && !s.ended;
    const float k = flying && !SoundsMan::IsMuted() ? Strength(s.speed) : 0.0f;
    if (k <= 0.0f) {
        if (wind->IsPlaying()) wind->Stop();
        return;
    }
    // Only real changes reach the sound device.
    const float volume = m_maxVolume * k, pitch = m_minPitch + (m_maxPitch - m_minPitch) * k;
    // With the default values a speed of 20 gives k = 0.5, so volume 0.3 and pitch 1.15. Both are
    // set before Play, so the sound starts at the right level.
    if (std::abs(wind->volume() - volume) > 0.005f) wind->volume(volume);
    if (std::abs(wind->pitch() - pitch) > 0.005f) wind->pitch(pitch);
    if (!wind->IsPlaying()) wind->Play();
}

void WindSound::RegisterType() {
    TypeRegistry::Instance()
        .Register<WindSound>("WindSound")
        .Field("m_wind", &WindSound::m_wind)
        .Field("m_minSpeed", &WindSound::m_minSpeed)
        .Field("m_maxSpeed", &WindSound::m_maxSpeed)
        .Field("m_minPitch", &WindSound::m_minPitch)
        .Field("m_maxPitch", &WindSound::m_maxPitch)
        .Field("m_maxVolume", &WindSound::m_maxVolume);
}
