/*
 * Runs tries of single stages in one engine that lives as long as the session. Fly lets the last
 * try's effects die out, selects the stage, restarts the game, then loops: read the hero, check
 * for an end, ask the pilot, step one frame. The pilot never touches the input itself: its answer
 * is stored in m_fingerDown, and the input pump turns a change of it into a press or release
 * during the frame. All waiting is done by stepping the engine, so times here are game time, not
 * real time.
 */
#include "StageSession.h"

#include <algorithm>
#include <random>

#include "GameSetup.h"
#include "GameView.h"
#include "Pilot.h"
#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "game/RunScreens.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/render/Screen.h"

namespace {

// The game takes no touches before this much game time.
constexpr double FirstTouch = 0.7;
// The hero's delayed calls of a run (the climb at 0.7 s, the dive at 2 s) must
// not reach the next try.
constexpr double PendingCalls = 2.1;
// A try that has not begun by then never will.
constexpr double LongestWait = 20.0;
// How long a finished ordinary stage or a landing may take.
constexpr double AfterFinish = 30.0;

const Input::Source Finger{Input::Source::Script, 7};

}  // namespace

StageSession::StageSession(const std::string& assetsDir, const std::string& scene, uint32_t seed, glm::ivec2 screen) {
    EngineConfig config = GameSetup::Prepare(assetsDir);
    // Before the scene: the camera fits its view to the screen when it is made.
    Screen::SetSize(screen.x, screen.y);
    config.fixedStep = StepLength;
    config.seed = seed;
    m_engine = std::make_unique<Engine>(config);
    m_engine->LoadScene(!scene.empty() && scene.front() == '/' ? scene : m_engine->AssetPath(scene));
    m_engine->SetInputPump([this] {
        Input& input = m_engine->GetInput();
        // Acts only when the wanted and the actual touch differ, so a long hold is one press and
        // m_lastPress keeps the time it began.
        if (m_fingerDown == input.IsHeld()) return;
        if (m_fingerDown) {
            input.Press(Finger);
            m_lastPress = m_engine->GetClock().TimePrecise();
        } else {
            input.Release(Finger);
        }
    });
    WaitUntil(FirstTouch);
}

StageSession::~StageSession() {
    m_engine->Quit();
    m_engine.reset();
}

void StageSession::Step() { m_engine->Frame(StepLength, StepLength); }

void StageSession::WaitUntil(double time) {
    while (m_engine->GetClock().TimePrecise() + 1e-6 < time) Step();
}

// Adds up the stages of the levels before this one; a level past the end of m_subLevels counts as
// 3. With amounts of 2 and 4, level 4 starts at 2 + 4 + 3 = 9.
int StageSession::FirstIndex(int level) const {
    const LevelManager* lm = LevelManager::Instance();
    int index = 0;
    for (int n = 1; n < level; ++n) index += n - 1 < static_cast<int>(lm->m_subLevels.size()) ? lm->m_subLevels[n - 1].amount : 3;
    return index;
}

int StageSession::StageCount(int level) const {
    const LevelManager* lm = LevelManager::Instance();
    return level - 1 < static_cast<int>(lm->m_subLevels.size()) ? lm->m_subLevels[level - 1].amount : 3;
}

// A level counts if the next one's first index still fits in the row. With amounts of 2 and 4 and
// 9 stage objects, the next levels start at 2, 6, 9 and 12, so the answer is 3.
int StageSession::LevelCount() const {
    const int row = static_cast<int>(LevelManager::Instance()->m_levels.size());
    int level = 1;
    while (FirstIndex(level + 1) <= row && StageCount(level) > 0) ++level;
    return level - 1;
}

TryResult StageSession::Fly(int level, int stage, Pilot& pilot, uint32_t seed, FlightTrace* trace) {
    // Lifts a finger left down by the last try, and runs a frame so that the release goes in
    // before the restart.
    m_fingerDown = false;
    Step();
    // After a press at 50 s this waits until 52.1 s. Before any press m_lastPress is -10, so
    // FirstTouch decides.
    WaitUntil(std::max(FirstTouch, m_lastPress + PendingCalls));

    Stats& stats = Stats::Instance();
    // Level, first index and stage must be set before Restart; the hero, the course and the ring
    // totals are read after it, for the new run.
    stats.level(level);
    stats.levelIndex(FirstIndex(level));
    LevelManager* lm = LevelManager::Instance();
    lm->m_SubLevelIndex = stage;
    Game& game = *Game::Instance();
    game.Restart();
    Hero& hero = *Hero::FromGame();

    GameView::ReadCourse(hero, m_course);

    std::mt19937 random(seed);
    pilot.Begin(m_course, random);
    TryResult r;
    r.lastStage = lm->m_SubLevelIndex == lm->m_SubLevelsAmount - 1;
    r.ringsInStage = static_cast<int>(RingCounter::Registered());
    r.ringsRequired = RingCounter::GetRingsCount();

    const double begin = m_engine->GetClock().TimePrecise();
    double started = -1.0, finished = -1.0;
    bool platformSeen = false;
    for (;;) {
        const double now = m_engine->GetClock().TimePrecise();
        HeroView view = GameView::See(hero, now);
        if (view.started && started < 0.0) started = now;
        view.sinceJump = started < 0.0 ? 0.0 : now - started;
        if (trace && view.started) trace->steps.push_back({now, view.pos, view.vel, m_engine->GetInput().IsHeld()});
        // Taken once, on the first step after the start at which the hero is no longer searching,
        // so later speeds do not overwrite it.
        if (!platformSeen && view.started && !hero.State().searchingPlatform) {
            platformSeen = true;
            r.landingSink = view.vel.y;
        }
        const std::string outcome = game.Outcome();
        if (outcome == "crashed" || outcome == "won" || outcome == "stage_finished") {
            r.outcome = outcome;
            r.won = outcome == "stage_finished" && RingCounter::CanContinue();
            break;
        }
        if (outcome == "landing" && finished < 0.0) finished = now;
        // Before the jump the wait counts from the restart. After it, whichever limit comes first
        // ends the try: with a jump at 5 s, a landing begun at 60 s gives up after 90 s, one begun
        // at 100 s after 125 s.
        const bool late = started < 0.0 ? now - begin > LongestWait
                                        : now - started > MaxSeconds || (finished >= 0.0 && now - finished > AfterFinish);
        if (late) {
            r.outcome = "timeout";
            break;
        }
        // The answer goes in during the following Step, so the pilot sees its effect in the next
        // view at the earliest.
        m_fingerDown = pilot.Hold(view);
        Step();
    }
    r.rings = stats.rings();
    r.gems = stats.gems();
    // Measured before the wait for the win window, which therefore does not lengthen the try.
    r.seconds = started < 0.0 ? 0.0 : m_engine->GetClock().TimePrecise() - started;
    // At rest on the platform is not yet a win: a landing that no window ends
    // leaves the player with no way on, and the level unpaid.
    if (r.outcome == "won") {
        r.won = WinWindowOpens(game);
        if (!r.won) r.outcome = "won_no_window";
    }
    return r;
}

bool StageSession::WinWindowOpens(Game& game) {
    // The pilot is no longer asked, so its last touch would otherwise stay down through the whole
    // wait.
    m_fingerDown = false;
    const double until = m_engine->GetClock().TimePrecise() + AfterFinish;
    while (m_engine->GetClock().TimePrecise() < until) {
        // The screens are fetched again each frame, and having none yet just means waiting on.
        if (RunScreens* ui = game.m_ui.Get(); ui && ui->IsOpen(RunWindow::Win)) return true;
        Step();
    }
    return false;
}
