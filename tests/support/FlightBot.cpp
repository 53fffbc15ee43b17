/*
 * Plays the game through the engine's input pump, which calls back at the start of a frame. Click
 * and Tap leave a request and run one frame; Pump carries it out there, and while a stage is flown
 * it also asks the pilot whether to hold. Presses go through Hold and clicks through Pump, and
 * both are written to the script with the time of their frame.
 */
#include "support/FlightBot.h"

#include <cstdio>
#include <cstring>

#include "GameView.h"
#include "game/Game.h"
#include "hero/Hero.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "support/TestEngine.h"

namespace {
const Input::Source ScriptSource{Input::Source::Script, 0};
}

FlightBot::FlightBot(TestEngine& t, float dt) : m_t(t), m_dt(dt) {
    m_ui.Attach(m_t.engine().GetInput());
    m_t.engine().AddSystem(&m_layout);
    UiLayout::Apply(Screen::Size());
    m_t.engine().SetInputPump([this] { Pump(); });
}

// The pump captures this, and the UI parts are members, so the engine has to let go of them before
// they are destroyed.
FlightBot::~FlightBot() {
    m_t.engine().SetInputPump(nullptr);
    m_t.engine().RemoveSystem(&m_layout);
    m_ui.Detach(m_t.engine().GetInput());
}

double FlightBot::Now() const { return m_t.engine().GetClock().TimePrecise(); }

// Time as the script reads it: the action lands in the frame it was taken in.
void FlightBot::Act(const std::string& action) {
    char t[40];
    std::snprintf(t, sizeof t, "%.9f ", Now());
    m_script += t + action + "\n";
}

void FlightBot::Frame() { m_t.engine().Frame(m_dt, m_dt); }

void FlightBot::Hold(bool down) {
    // Only a change reaches the input and the script, so asking for the same state in frame after
    // frame adds nothing.
    if (down == m_held) return;
    m_held = down;
    Input& input = m_t.engine().GetInput();
    if (down) input.Press(ScriptSource);
    else input.Release(ScriptSource);
    Act(down ? "press" : "release");
}

// Runs at the start of every frame, where a script's actions apply.
void FlightBot::Pump() {
    if (!m_clickPath.empty()) {
        const std::string path = std::move(m_clickPath);
        m_clickPath.clear();
        m_t.engine().GetInput().ClickWidget(path);
        Act("click " + path);
    }
    // Press and release fall in one frame; a tap while already held gives just the release.
    for (; m_taps > 0; --m_taps) {
        Hold(true);
        Hold(false);
    }
    if (m_flying) Steer();
}

void FlightBot::Steer() {
    const Hero* hero = Hero::FromGame();
    if (!hero) return;
    HeroView view = GameView::See(*hero, Now());
    // A tap the game did not take yet (a window still closing) is tried again.
    if (!view.started && !m_held) m_pilot.Begin(m_course, m_random);
    if (view.started && m_jumpedAt < 0.0) m_jumpedAt = view.time;
    view.sinceJump = m_jumpedAt < 0.0 ? 0.0 : view.time - m_jumpedAt;
    Hold(m_pilot.Hold(view));
}

void FlightBot::FlyStage(double seconds) {
    const double end = Now() + seconds;
    if (const Hero* hero = Hero::FromGame()) GameView::ReadCourse(*hero, m_course);
    m_pilot.Begin(m_course, m_random);
    m_jumpedAt = Hero::FromGame() && Hero::FromGame()->State().started ? Now() : -1.0;
    m_flying = true;
    Frame();
    while (Now() < end) {
        Frame();
        const std::string outcome = Game::Instance() ? Game::Instance()->Outcome() : "";
        if (outcome != "flying" && outcome != "landing" && outcome != "waiting") break;
    }
    m_flying = false;
    // Lifts a press still held when the run ended; one more frame then runs with it released.
    Hold(false);
    Frame();
}

void FlightBot::Wait(double seconds) {
    // Half a frame of slack keeps rounding from adding one: 1 s at 1/60 is 60 frames, not 61.
    const double end = Now() + seconds;
    while (Now() + m_dt * 0.5 < end) Frame();
}

void FlightBot::Click(const std::string& path) {
    m_clickPath = path;
    Frame();
}

void FlightBot::Tap() {
    ++m_taps;
    Frame();
}
