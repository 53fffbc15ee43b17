/*
 * A state machine driven by the engine's step hooks: Play() only stores the replay and waits,
 * BeforeFixedStep() begins it and hands out the events that are due, and FixedStep() counts the
 * step just run and ends the replay at its recorded length. Steps are counted from m_startStep,
 * and playback opens and gives its first events in the same hook call. Stop(), Fail() and the
 * normal end all go through LetGo(), which lifts the scheduler's hold on the hero's timed calls.
 */
#include "game/ReplayPlayer.h"

#include "game/CarriedStates.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/RunRecorder.h"
#include "game/RunScreens.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Random.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeRegistry.h"

namespace {
// Game::onClick takes no touch before this game time.
constexpr double TouchesFrom = 0.6;
// The held calls recreated from the run before wait here until the replay takes them.
constexpr float Far = 1.0e6f;
}  // namespace

ReplayPlayer::ReplayPlayer(Engine& engine) : m_engine(engine) { _current = this; }

ReplayPlayer::~ReplayPlayer() {
    m_engine.GetScheduler().Hold(nullptr);
    if (_current == this) _current = nullptr;
}

void ReplayPlayer::Play(Replay replay, bool quitAtEnd) {
    // A replay already under way gives up its hold on the hero before its data is replaced.
    LetGo();
    m_replay = std::move(replay);
    m_result = Replay();
    m_quitAtEnd = quitAtEnd;
    m_played = 0;
    m_next = 0;
    m_failure.clear();
    m_state = State::Waiting;
}

void ReplayPlayer::Stop() {
    if (!Playing() && m_state != State::Waiting) return;
    LetGo();
    // Taken before the state changes, since in Done Played() returns the stored m_result instead
    // of reading the game.
    m_result = Played();
    m_state = State::Done;
}

void ReplayPlayer::LetGo() { m_engine.GetScheduler().Hold(nullptr); }

void ReplayPlayer::Refuse(const std::string& why) { m_refused = why; }

// A message box, over whatever window is open.
void ReplayPlayer::Say(const std::string& what) {
    Game* game = Game::Instance();
    if (RunScreens* ui = game ? game->m_ui.Get() : nullptr) ui->Message(what);
}

void ReplayPlayer::BeforeFixedStep(float) {
    const bool up = m_engine.GetClock().TimePrecise() >= TouchesFrom;
    if (up && !m_refused.empty()) {
        DebugLog::Write("replay: does not load: " + m_refused);
        // The box is chosen by words in the reason, so rewording a text passed to Refuse() can
        // change which message appears.
        const bool other = m_refused.find("version") != std::string::npos || m_refused.find("stages") != std::string::npos;
        Say(other ? "THIS REPLAY IS FROM\nANOTHER VERSION" : "THIS REPLAY IS DAMAGED");
        m_refused.clear();
    }
    if (m_state == State::Waiting && up) Begin();
    if (m_state != State::Playing) return;
    // The clock already counts the step about to run, hence the - 1: with m_startStep 100 and a
    // count of 119, 18 steps are done and an event of step 18 is given now.
    const long done = m_engine.GetClock().FixedStepCount() - 1 - m_startStep;
    while (m_next < m_replay.events.size() && m_replay.events[m_next].step <= done) Give(m_replay.events[m_next++]);
}

void ReplayPlayer::Begin() {
    // Set before Restart(), so that a RunStarted() coming from it finds Playing() true and records
    // nothing.
    m_state = State::Starting;
    Game* game = Game::Instance();
    LevelManager* levels = LevelManager::Instance();
    if (!game || !levels) return Fail("the scene has no game to play it in");
    game->Restart();
    Level* level = levels->CurrentLevel();
    if (!level || level->GetNode()->Name() != m_replay.object)
        return Fail("it was flown on " + m_replay.object + ", and level " + std::to_string(m_replay.level) + " stage " +
                    std::to_string(m_replay.stage) + " here is " + (level ? level->GetNode()->Name() : "no stage"));
    // Put back after the restart, because the recorder takes both just before a run's first step;
    // numbers drawn during Restart() would otherwise shift the sequence.
    Random::Restore(m_replay.seed, m_replay.draws);
    if (const std::string why = CarriedStates::Restore(m_replay.carried); !why.empty()) return Fail(why);
    Component* hero = game->HeroComponent();
    if (!hero) return Fail("the scene has no hero");
    for (const std::string& method : m_replay.pending) hero->Invoke(method, Far);
    m_engine.GetScheduler().Hold(hero);
    // One below the count, so this very step is the first: BeforeFixedStep() goes on to give the
    // events of step 0.
    m_startStep = m_engine.GetClock().FixedStepCount() - 1;
    m_state = State::Playing;
    DebugLog::Write("replay: level " + std::to_string(m_replay.level) + " stage " + std::to_string(m_replay.stage) + ", " +
                    std::to_string(m_replay.steps) + " steps");
}

void ReplayPlayer::Give(const Replay::Event& e) {
    Game* game = Game::Instance();
    if (!game) return;
    if (e.kind != Replay::Event::Kind::Call) {
        game->Touch(e.kind == Replay::Event::Kind::Press);
        return;
    }
    Component* hero = game->HeroComponent();
    if (!hero) return;
    // The held call is taken off first, so that it does not stay queued beside the direct call
    // below.
    m_engine.GetScheduler().TakePending(*hero, e.method);
    if (const MethodInfo* m = TypeRegistry::Instance().Of(*hero).FindMethod(e.method)) m->call(*hero, CallArg{});
}

void ReplayPlayer::FixedStep(float) {
    if (m_state != State::Playing) return;
    m_played = m_engine.GetClock().FixedStepCount() - m_startStep;
    RunRecorder::NoteOutcome(m_result, m_played);
    if (m_played < m_replay.steps) return;
    LetGo();
    const Replay played = Played();
    m_result = played;  // as it stood at the end, whatever the game does next
    m_state = State::Done;
    // Outcome, rings and crystals decide; the outcome's step and the hero's position are not
    // compared.
    const bool same = played.outcome == m_replay.outcome && played.rings == m_replay.rings && played.gems == m_replay.gems;
    DebugLog::Write(same ? "replay: played to its recorded end, " + played.outcome
                         : "replay: ended " + played.outcome + " with " + std::to_string(played.rings) + " rings and " +
                               std::to_string(played.gems) + " crystals; it was recorded " + m_replay.outcome + " with " +
                               std::to_string(m_replay.rings) + " rings and " + std::to_string(m_replay.gems) + " crystals");
    if (m_quitAtEnd) m_engine.RequestQuit();
}

Replay ReplayPlayer::Played() const {
    if (m_state == State::Done) return m_result;
    Replay run = m_result;
    run.steps = m_played;
    RunRecorder::FillEnd(run);
    return run;
}

void ReplayPlayer::Fail(const std::string& failure) {
    m_failure = failure;
    m_state = State::Done;
    LetGo();
    DebugLog::Write("replay: cannot be played: " + failure);
    // On the command line the exit status says it; in the game a message box.
    if (!m_quitAtEnd) Say("THIS REPLAY CANNOT BE PLAYED");
    if (m_quitAtEnd) m_engine.RequestQuit();
}
