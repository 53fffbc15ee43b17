/*
 * Simulates playback with clock arithmetic: Play logs the sound and adds a voice with the time it
 * will end, and IsPlaying compares that end with the current time. A voice whose pausedAt is not
 * negative has its clock stopped; Halt stops it and GoOn moves the end by the time spent stopped.
 * Pause and HoldAll keep separate flags, so a voice goes on only when both are off.
 */
#include "platform/audio/RecordingSoundBackend.h"

#include <algorithm>
#include <limits>

#include "platform/app/Engine.h"

double RecordingSoundBackend::Now() { return Engine::Exists() ? Engine::Get().GetClock().TimePrecise() : 0.0; }

RecordingSoundBackend::RecordingSoundBackend() {
    // Room for a long run's sounds up front, so that playing does not allocate.
    m_played.reserve(4096);
    m_voices.reserve(64);
}

int RecordingSoundBackend::Play(const AudioClipHandle& clip, float volume, float pitch, bool loop) {
    if (!clip) return 0;
    const double now = Now();
    m_played.push_back({clip->name, now, volume, pitch});
    // Finished voices go, so the list stays small.
    std::erase_if(m_voices, [now](const Voice& v) { return v.pausedAt < 0.0 && v.end <= now; });
    // A length of 2 at pitch 0.5 ends 4 after now. The floor of 0.01 keeps a zero or negative
    // pitch from giving no end or one in the past.
    const double length = static_cast<double>(clip->Length()) / static_cast<double>(pitch > 0.01f ? pitch : 0.01f);
    m_voices.push_back({m_nextId, loop ? std::numeric_limits<double>::infinity() : now + length});
    if (m_holding) {
        m_voices.back().held = true;
        Halt(m_voices.back(), now);
    }
    return m_nextId++;
}

void RecordingSoundBackend::Halt(Voice& v, double now) {
    // The first stop time is kept: a voice paused at 3 and held at 5 still counts from 3.
    if (v.pausedAt < 0.0) v.pausedAt = now;
}

void RecordingSoundBackend::GoOn(Voice& v, double now) {
    if (v.paused || v.held || v.pausedAt < 0.0) return;
    // Stopped at 3 with its end at 10, a voice that goes on at 7 now ends at 14.
    v.end += now - v.pausedAt;
    v.pausedAt = -1.0;
}

void RecordingSoundBackend::Stop(int voice) {
    std::erase_if(m_voices, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingSoundBackend::Pause(int voice, bool paused) {
    const double now = Now();
    for (Voice& v : m_voices) {
        // A voice that has run out is not paused, or IsPaused would report it and the sweep in
        // Play would keep it.
        if (v.id != voice || (paused && v.pausedAt < 0.0 && v.end <= now)) continue;
        v.paused = paused;
        paused ? Halt(v, now) : GoOn(v, now);
    }
}

void RecordingSoundBackend::HoldAll(bool held) {
    if (held == m_holding) return;
    m_holding = held;
    const double now = Now();
    for (Voice& v : m_voices) {
        if (held && v.pausedAt < 0.0 && v.end <= now) continue;  // over already
        v.held = held;
        held ? Halt(v, now) : GoOn(v, now);
    }
}

bool RecordingSoundBackend::IsPaused(int voice) const {
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice && v.pausedAt >= 0.0; });
}

bool RecordingSoundBackend::IsPlaying(int voice) const {
    const double now = Now();
    return std::any_of(m_voices.begin(), m_voices.end(),
                       [&](const Voice& v) { return v.id == voice && v.pausedAt < 0.0 && v.end > now; });
}

void RecordingSoundBackend::SetVolume(int, float) {}

void RecordingSoundBackend::SetPitch(int, float) {}
