#pragma once
#include "platform/haptics/HapticsBackend.h"

struct _SDL_GameController;

// Rumbles the first attached game controller, stronger and longer for
// heavier impacts; without a controller nothing happens. In the browser the
// phone vibrates instead (RumbleHaptics.web.cpp).
class RumbleHaptics : public HapticsBackend {
public:
    RumbleHaptics();
    ~RumbleHaptics() override;
    RumbleHaptics(const RumbleHaptics&) = delete;
    RumbleHaptics& operator=(const RumbleHaptics&) = delete;

    void Impact(HapticImpact strength) override;
    // Strength (0..1) and milliseconds of an impact's rumble.
    static float StrengthOf(HapticImpact strength);
    static int MillisecondsOf(HapticImpact strength);

private:
    _SDL_GameController* Controller();
    _SDL_GameController* m_controller = nullptr;
    bool m_ready = false;
};
