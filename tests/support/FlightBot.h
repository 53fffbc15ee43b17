#pragma once
#include <random>
#include <string>

#include "Course.h"
#include "RingChaser.h"

#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

class TestEngine;

// Plays the shipped game in-process as a careful player: the stage bot's
// steady pilot flies (toward the rings, clear of the ground and of what
// stands in the way, down onto the landing box), and it clicks UI buttons by
// their scene paths. What it does is kept as an input script
// (`<time> press|release|click <path>`), so the game binary can replay the
// same run frame for frame with the same seed, frame time and screen size
// (the HUD's place on the screen is where crystals fly to).
class FlightBot {
public:
    FlightBot(TestEngine& t, float dt = 1.0f / 60.0f);
    ~FlightBot();

    // Flies the current stage from its start until the run leaves the air
    // (crashed, finished, landed) or `seconds` of game time pass.
    void FlyStage(double seconds = 60.0);
    // Just waits, pressing nothing.
    void Wait(double seconds);
    // Clicks a button, in the next frame.
    void Click(const std::string& path);
    // Presses and releases at once (the first touch of a run, or a crash on purpose: no more presses).
    void Tap();

    const std::string& Script() const { return m_script; }
    double Now() const;

private:
    void Frame();
    void Pump();
    void Steer();
    void Hold(bool down);
    void Act(const std::string& action);

    TestEngine& m_t;
    UiInput m_ui;  // clicks reach the controls, and the UI is laid out, as in the game
    UiLayout m_layout;
    float m_dt;
    bool m_held = false;
    bool m_flying = false;
    RingChaser m_pilot{RingChaser::Steady()};
    Course m_course;
    std::mt19937 m_random{7};
    double m_jumpedAt = -1.0;  // the run's first press, -1 before it
    std::string m_clickPath;  // clicked in the next frame
    int m_taps = 0;
    std::string m_script;
};
