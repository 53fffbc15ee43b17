#pragma once
#include <string>

class LastStages;

// Flies the hero as a player watching the screen does: press when it gets
// low over the ground, let go once it has climbed. Under the parachute it
// follows the landing it was given.
class WatchingPilot {
public:
    enum class Landing { Float, HoldDown };

    explicit WatchingPilot(LastStages& stages, Landing landing = Landing::Float) : m_s(stages), m_landing(landing) {}
    float m_low = 9.0f;    // press below this height over the ground
    float m_high = 14.0f;  // let go above it
    // Flies until the run ends or `seconds` of game time have passed; the outcome.
    std::string Fly(double seconds);
    // The touches it made, as an input script for the game: the jump at 1 s.
    const std::string& Script() const { return m_script; }

private:
    void Touch(bool press);
    LastStages& m_s;
    Landing m_landing;
    bool m_pressed = false;
    std::string m_script;
    double m_first = 0.0;
};
