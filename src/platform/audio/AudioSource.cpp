/*
 * Drives one voice of the sound backend from a component's settings. Play asks the backend for a
 * voice and keeps its number, through which Stop, Pause, volume and pitch then act; 0 means there
 * is no voice. A delayed play is just a time in m_playAt that OnUpdate compares with the game
 * clock, so it starts during an update and not between them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBackend.h"
#include "platform/scene/TypeBuilder.h"

static double Now() { return Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0; }

// The voice number is left out on purpose of the list: with it, stopping the copy would stop the
// other source's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      m_clip(other.m_clip),
      m_volume(other.m_volume),
      m_pitch(other.m_pitch),
      m_loop(other.m_loop),
      m_playOnAwake(other.m_playOnAwake) {}

const AudioClipHandle& AudioSource::Clip() {
    // Compares names and does not test m_loaded for null, so a changed m_clip is noticed here
    // while a clip that could not be read is not asked for at each call.
    if (m_loadedName != m_clip) {
        m_loadedName = m_clip;
        m_loaded = m_clip.empty() ? nullptr : AudioClip::Load(m_clip);
    }
    return m_loaded;
}

void AudioSource::SetClip(const std::string& name) { m_clip = name; }

void AudioSource::Play() {
    m_playAt = -1.0;
    SoundBackend& out = Audio::Backend();
    // The earlier sound ends first, or its number would be lost and a loop could no longer be
    // stopped.
    if (m_voice) out.Stop(m_voice);
    m_voice = out.Play(Clip(), m_volume, m_pitch, m_loop);
}

void AudioSource::PlayDelayed(float seconds) {
    if (seconds <= 0.0f) {
        Play();
        return;
    }
    m_playAt = Now() + seconds;
}

void AudioSource::Stop() {
    m_playAt = -1.0;
    if (m_voice) Audio::Backend().Stop(m_voice);
    m_voice = 0;
}

void AudioSource::Pause(bool paused) {
    if (m_voice) Audio::Backend().Pause(m_voice, paused);
}

// A pending delay counts as playing, so a caller that waits for the end does not mistake the
// silence before the sound for it.
bool AudioSource::IsPlaying() const { return m_playAt >= 0.0 || (m_voice && Audio::Backend().IsPlaying(m_voice)); }

void AudioSource::volume(float v) {
    m_volume = v;
    if (m_voice) Audio::Backend().SetVolume(m_voice, v);
}

void AudioSource::pitch(float p) {
    m_pitch = p;
    if (m_voice) Audio::Backend().SetPitch(m_voice, p);
}

void AudioSource::OnCreate() {
    // Read and handed to the device as the scene loads, not at the first play.
    if (const AudioClipHandle& clip = Clip()) Audio::Backend().Prepare(clip);
}

void AudioSource::OnEnable() {
    if (m_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnUpdate() {
    // The tiny slack lets the sound start on the update that misses its time by rounding alone.
    // Play clears m_playAt, so it starts once.
    if (m_playAt >= 0.0 && Now() + 1e-9 >= m_playAt) Play();
}

void AudioSource::RegisterType() {
    TypeRegistry::Instance()
        .Register<AudioSource>("AudioSource")
        .Field("m_clip", &AudioSource::m_clip)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_pitch", &AudioSource::m_pitch)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_playOnAwake", &AudioSource::m_playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Stop", &AudioSource::Stop);
}
