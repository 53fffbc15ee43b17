#pragma once
#include <memory>

class RecordingSoundBackend;
class SoundBackend;

// The sound backend the game plays through: the sound device in a window,
// a recorder in headless runs and tests (made on first use when none is set).
class Audio {
public:
    static void SetBackend(std::unique_ptr<SoundBackend> backend);
    static SoundBackend& Backend();
    // The recorder, when that is the backend; else null.
    static RecordingSoundBackend* Recorder();
    static void Shutdown();
};
