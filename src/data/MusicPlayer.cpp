/*
 * Keeps one named loop on an audio source and moves it between not started, playing and held.
 * PlayLoop stops the old loop and resets the state; Apply, called there and on each update,
 * matches that state to the mute switch, and OnUpdate then raises the volume.
 */
#include "data/MusicPlayer.h"

#include <algorithm>

#include "data/SoundsMan.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/TypeBuilder.h"

MusicPlayer::~MusicPlayer() {
    // A newer player may already have taken the slot, and the old one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void MusicPlayer::OnCreate() { _instance = this; }

void MusicPlayer::PlayLoop(const std::string& clip) {
    if (clip == m_loop) return;
    m_loop = clip;
    if (AudioSource* s = m_source.Get()) s->Stop();
    m_started = false;
    m_held = false;
    m_fade = 0.0f;
    Apply();
}

bool MusicPlayer::IsHeard() const {
    const AudioSource* s = m_source.Get();
    return s && m_started && !m_held && s->IsPlaying();
}

// Starts the loop, holds it or lets it go on, as the sound switch says (the
// engine holds every sound while the game is paused).
void MusicPlayer::Apply() {
    AudioSource* s = m_source.Get();
    if (!s || m_loop.empty()) return;
    const bool wanted = !SoundsMan::IsMuted();
    if (!m_started) {
        // While muted the start is put off; a later OnUpdate makes it once the sound is back on.
        if (!wanted) return;
        s->m_loop = true;
        s->SetClip(m_loop);
        s->volume(m_fadeIn > 0.0f ? 0.0f : m_volume);
        s->Play();
        m_started = true;
        m_held = false;
        return;
    }
    if (wanted == !m_held) return;
    m_held = !wanted;
    s->Pause(m_held);
}

void MusicPlayer::OnUpdate() {
    Apply();
    AudioSource* s = m_source.Get();
    if (!s || !m_started || m_held || m_fade >= 1.0f) return;
    // With a fade of 1.2 seconds, a frame of 0.12 adds a tenth; a zero fade goes straight to full
    // and avoids the division.
    m_fade = m_fadeIn > 0.0f ? std::min(1.0f, m_fade + Engine::Get().GetClock().DeltaTime() / m_fadeIn) : 1.0f;
    s->volume(m_volume * m_fade);
}

void MusicPlayer::RegisterType() {
    TypeRegistry::Instance()
        .Register<MusicPlayer>("MusicPlayer")
        .Field("m_source", &MusicPlayer::m_source)
        .Field("m_volume", &MusicPlayer::m_volume)
        .Field("m_fadeIn", &MusicPlayer::m_fadeIn);
}
