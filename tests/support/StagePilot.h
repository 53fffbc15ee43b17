#pragma once
#include <random>
#include <string>

#include "Course.h"
#include "RingChaser.h"

class LastStages;

// Flies the hero as a careful player watching the screen: the stage bot's
// steady player (toward the rings, clear of the ground and of the rocks over
// the flight). Under the parachute it follows the landing it was given.
class StagePilot {
public:
    enum class Landing { Float, HoldDown };

    explicit StagePilot(LastStages& stages, Landing landing = Landing::Float) : m_s(stages), m_landing(landing) {}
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
    RingChaser m_bot{RingChaser::Steady()};
    Course m_course;
    std::mt19937 m_random{7};
    bool m_read = false;
};
