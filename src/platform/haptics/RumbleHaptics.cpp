/*
 * Rumbles a controller through SDL. The constructor starts the game controller subsystem; each
 * impact then asks Controller for an attached pad, opened when needed, and turns its strength into
 * a level and a time.
 */
#include "platform/haptics/RumbleHaptics.h"

#include <SDL.h>

RumbleHaptics::RumbleHaptics() { m_ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

RumbleHaptics::~RumbleHaptics() {
    if (m_controller) SDL_GameControllerClose(m_controller);
    // SDL counts the starts of a subsystem, so only one that succeeded is undone, after the
    // controller is closed.
    if (m_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

float RumbleHaptics::StrengthOf(HapticImpact s) {
    switch (s) {
        case HapticImpact::Light: return 0.3f;
        case HapticImpact::Medium: return 0.6f;
        case HapticImpact::Heavy: return 1.0f;
    }
    return 0.0f;
}

int RumbleHaptics::MillisecondsOf(HapticImpact s) {
    switch (s) {
        case HapticImpact::Light: return 40;
        case HapticImpact::Medium: return 90;
        case HapticImpact::Heavy: return 180;
    }
    return 0;
}

SDL_GameController* RumbleHaptics::Controller() {
    if (!m_ready) return nullptr;
    // An unplugged pad is closed and the search runs again, so one plugged in later is found at
    // the next impact.
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return m_controller;
    if (m_controller) SDL_GameControllerClose(m_controller);
    m_controller = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && (m_controller = SDL_GameControllerOpen(i))) break;
    return m_controller;
}

void RumbleHaptics::Impact(HapticImpact strength) {
    SDL_GameController* c = Controller();
    if (!c) return;
    // A medium impact gives 0.6 of 65535, or 39321, on both motors for 90 ms.
    const auto level = static_cast<Uint16>(StrengthOf(strength) * 65535.0f);
    SDL_GameControllerRumble(c, level, level, static_cast<Uint32>(MillisecondsOf(strength)));
}
