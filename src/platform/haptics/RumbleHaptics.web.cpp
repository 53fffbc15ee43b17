// In the browser the phone itself vibrates (navigator.vibrate, where the
// browser has it): a vibration motor has no strength to set, so a heavier
// impact is a longer pulse, kept short enough that the climb's light pulses,
// as close as 60 ms apart, stay pulses.
#include "platform/haptics/RumbleHaptics.h"

// From platform/web/page_library.js.
extern "C" void updraft_vibrate(int milliseconds);

RumbleHaptics::RumbleHaptics() { m_ready = true; }

RumbleHaptics::~RumbleHaptics() = default;

// StrengthOf is the controller's; a motor has none.

int RumbleHaptics::MillisecondsOf(HapticImpact s) {
    switch (s) {
        case HapticImpact::Light: return 12;
        case HapticImpact::Medium: return 25;
        case HapticImpact::Heavy: return 50;
    }
    return 0;
}

_SDL_GameController* RumbleHaptics::Controller() { return nullptr; }

void RumbleHaptics::Impact(HapticImpact strength) { updraft_vibrate(MillisecondsOf(strength)); }
