/*
 * Keeps the process's one sound backend, and beside it two flags, suspended and held, that callers
 * can set whichever backend is in use. SetBackend passes flags that are set on to the new backend,
 * so it starts silent or held when the game already is.
 */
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

static bool& Held() {
    static bool held = false;
    return held;
}

void Audio::SetBackend(std::unique_ptr<SoundBackend> backend) {
    Current() = std::move(backend);
    if (Current() && Suspended()) Current()->SetOutputGain(0.0f);
    if (Current() && Held()) Current()->HoldAll(true);
}

SoundBackend& Audio::Backend() {
    if (!Current()) Current() = std::make_unique<RecordingSoundBackend>();
    return *Current();
}

RecordingSoundBackend* Audio::Recorder() { return dynamic_cast<RecordingSoundBackend*>(Current().get()); }

void Audio::Shutdown() {
    Current().reset();
    Held() = false;
}

void Audio::Suspend(bool suspended) {
    // A call that changes nothing ends here, so it does not create a recorder either.
    if (Suspended() == suspended) return;
    Suspended() = suspended;
    Backend().SetOutputGain(suspended ? 0.0f : 1.0f);
}

bool Audio::IsSuspended() { return Suspended(); }

void Audio::Hold(bool held) {
    // As in Suspend, the flag is compared first, so holding twice needs just one release.
    if (Held() == held) return;
    Held() = held;
    Backend().HoldAll(held);
}

bool Audio::IsHeld() { return Held(); }
