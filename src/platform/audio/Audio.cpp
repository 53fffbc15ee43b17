#include "platform/audio/Audio.h"

#include "platform/audio/RecordingSoundBackend.h"

static std::unique_ptr<SoundBackend>& Current() {
    static std::unique_ptr<SoundBackend> backend;
    return backend;
}

static bool& Suspended() {
    static bool suspended = false;
    return suspended;
}

static bool& Paused() {
    static bool paused = false;
    return paused;
}

static float Gain() { return Suspended() || Paused() ? 0.0f : 1.0f; }

void Audio::SetBackend(std::unique_ptr<SoundBackend> backend) {
    Current() = std::move(backend);
    if (Current() && Gain() == 0.0f) Current()->SetOutputGain(0.0f);
}

SoundBackend& Audio::Backend() {
    if (!Current()) Current() = std::make_unique<RecordingSoundBackend>();
    return *Current();
}

RecordingSoundBackend* Audio::Recorder() { return dynamic_cast<RecordingSoundBackend*>(Current().get()); }

void Audio::Shutdown() { Current().reset(); }

void Audio::Suspend(bool suspended) {
    if (Suspended() == suspended) return;
    Suspended() = suspended;
    Backend().SetOutputGain(Gain());
}

bool Audio::IsSuspended() { return Suspended(); }

void Audio::SetPaused(bool paused) {
    if (Paused() == paused) return;
    Paused() = paused;
    Backend().SetOutputGain(Gain());
}

bool Audio::IsPaused() { return Paused(); }
