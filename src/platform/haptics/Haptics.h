#pragma once
#include <memory>

#include "platform/haptics/HapticsBackend.h"

class RecordingHaptics;

// Light, medium and heavy impacts through the current backend, while the
// global switch is on. Without a backend nothing happens.
class Haptics {
public:
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);
    static void SetEnabled(bool on);
    static bool IsEnabled();
    static void Light() { Impact(HapticImpact::Light); }
    static void Medium() { Impact(HapticImpact::Medium); }
    static void Heavy() { Impact(HapticImpact::Heavy); }
    static void Impact(HapticImpact strength);
    // The recorder, when that is the backend; else null.
    static RecordingHaptics* Recorder();
    static void Shutdown();
};
