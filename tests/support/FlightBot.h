#pragma once
#include <string>

#include "platform/ui/UiInput.h"
#include "platform/ui/UiLayout.h"

class TestEngine;

// Plays the shipped game in-process as a careful player: it holds when the
// hero is low over the ground and lets go once it has climbed (the way the
// stages are laid out to be flown), lets go under the parachute, and clicks
// UI buttons by their scene paths. What it does is kept as an input script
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

    float m_low = 9.0f;    // press below this height over the ground
    float m_high = 13.0f;  // let go above it

private:
    void Frame();
    void Pump();
    void Steer();
    void Hold(bool down);
    void Act(const std::string& action);
    float HeightOverGround() const;

    TestEngine& m_t;
    UiInput m_ui;  // clicks reach the controls, and the UI is laid out, as in the game
    UiLayout m_layout;
    float m_dt;
    bool m_held = false;
    bool m_flying = false;
    std::string m_clickPath;  // clicked in the next frame
    int m_taps = 0;
    std::string m_script;
};
