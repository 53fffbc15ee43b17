#include "platform/audio/Audio.h"

#include "platform/audio/RecordingSoundBackend.h"

static std::unique_ptr<SoundBackend>& Current() {
    static std::unique_ptr<SoundBackend> backend;
    return backend;
}

void Audio::SetBackend(std::unique_ptr<SoundBackend> backend) { Current() = std::move(backend); }

SoundBackend& Audio::Backend() {
    if (!Current()) Current() = std::make_unique<RecordingSoundBackend>();
    return *Current();
}

RecordingSoundBackend* Audio::Recorder() { return dynamic_cast<RecordingSoundBackend*>(Current().get()); }

void Audio::Shutdown() { Current().reset(); }
