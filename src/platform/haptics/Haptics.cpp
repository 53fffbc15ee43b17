/*
 * Passes impacts to the one backend held here and drops them while the switch is off or no backend
 * is set.
 */
#include "platform/haptics/Haptics.h"

#include "platform/haptics/RecordingHaptics.h"

namespace {
// Built on first use, so a call during static initialisation already finds it ready.
std::unique_ptr<HapticsBackend>& Current() {
    static std::unique_ptr<HapticsBackend> backend;
    return backend;
}
bool g_enabled = true;
}  // namespace

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) { Current() = std::move(backend); }

void Haptics::SetEnabled(bool on) { g_enabled = on; }

bool Haptics::IsEnabled() { return g_enabled; }

void Haptics::Impact(HapticImpact strength) {
    if (g_enabled && Current()) Current()->Impact(strength);
}

RecordingHaptics* Haptics::Recorder() { return dynamic_cast<RecordingHaptics*>(Current().get()); }

void Haptics::Shutdown() { Current().reset(); }
