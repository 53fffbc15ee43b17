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
    // Silences all sound (a full-screen video has the sound), or gives it back.
    // Sounds go on playing unheard meanwhile; new ones start unheard too.
    static void Suspend(bool suspended);
    static bool IsSuspended();
    // Holds every sound where it is while the game is paused or its play held
    // (Engine), or lets them go on.
    static void Hold(bool held);
    static bool IsHeld();
};
