/*
 * Writes down a run as it is flown: RunStarted() opens it, BeforeFixedStep() takes the starting
 * state once, Touch() and the scheduler's call observer add events, and FixedStep() counts steps,
 * samples the ghost and closes the run. Finish() keeps the run in m_last and offers a finished one
 * to the best runs. Steps are counted from m_startStep just as ReplayPlayer counts them, and
 * NoteOutcome() and FillEnd() serve both classes, so a recording and its playback can be compared.
 */
#include "game/RunRecorder.h"

#include "data/Stats.h"
#include "game/BestRuns.h"
#include "game/CarriedStates.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/ReplayPlayer.h"
#include "game/StageSet.h"
#include "platform/app/DebugLog.h"
#include "platform/app/Random.h"
#include "platform/core/Base64Url.h"
#include "platform/prefs/ReplaceFile.h"
#include "platform/math/Trig.h"
#include "platform/scene/Node.h"

RunRecorder::RunRecorder(Engine& engine) : m_engine(engine) {
    _current = this;
    const std::string folder = engine.DataPath("best-runs");
    // Without a data folder m_best stays null and Finish() offers nothing.
    if (!folder.empty()) m_best = std::make_unique<BestRuns>(folder);
    engine.GetScheduler().SetCallObserver([this](const Component& target, std::string_view method) {
        Game* game = Game::Instance();
        if (m_recording && game && &target == game->HeroComponent() && Replay::IsTimedCall(method))
            Record({Replay::Event::Kind::Call, StepsDone(), std::string(method)});
    });
}

RunRecorder::~RunRecorder() {
    // The observer captures this, so it must go before the recorder does.
    m_engine.GetScheduler().SetCallObserver(nullptr);
    if (_current == this) _current = nullptr;
}

// Outside a physics step, the steps done so far; inside one, those before it.
long RunRecorder::StepsDone() const {
    const Clock& clock = m_engine.GetClock();
    // With m_startStep 100 and a count of 118 this is 18 between steps, but 17 inside a step,
    // which is not done yet.
    return clock.FixedStepCount() - (clock.InFixedStep() ? 1 : 0) - m_startStep;
}

void RunRecorder::EndRun() {
    if (m_recording) Finish();
}

void RunRecorder::RunStarted() {
    // The run before is closed first, even when a replay is starting, which then leaves
    // m_recording false.
    EndRun();
    if (ReplayPlayer* player = ReplayPlayer::Current(); player && player->Playing()) return;
    Game* game = Game::Instance();
    LevelManager* levels = LevelManager::Instance();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    Component* hero = game ? game->HeroComponent() : nullptr;
    if (!level || !hero) return;
    ++m_runNumber;
    m_run = Replay();
    m_run.events.reserve(1024);
    m_track = GhostTrack();
    m_track.samples.reserve(2048);
    m_firstPress = -1;
    m_run.game = UPDRAFT_VERSION;
    m_run.level = Stats::Instance().level();
    m_run.stage = levels->m_SubLevelIndex;
    m_run.object = level->GetNode()->Name();
    // The hero's calls still due from the run before come in this one too.
    const Scheduler& scheduler = m_engine.GetScheduler();
    // A method due twice is listed twice, since ReplayPlayer recreates one call per entry.
    for (std::string_view method : Replay::TimedCalls)
        for (size_t n = scheduler.PendingCount(*hero, method); n > 0; --n) m_run.pending.emplace_back(method);
    const Clock& clock = m_engine.GetClock();
    m_startStep = clock.FixedStepCount() - (clock.InFixedStep() ? 1 : 0);
    m_recording = true;
    m_begun = false;
}

// The generator and the moving objects are taken once the stage's objects
// have started, just before the run's first step.
void RunRecorder::BeforeFixedStep(float) {
    if (!m_recording || m_begun) return;
    // Once a run: a later step would overwrite the starting state with one already advanced.
    m_begun = true;
    m_run.seed = Random::CurrentSeed();
    m_run.draws = Random::Draws();
    m_run.carried = CarriedStates::Save();
}

void RunRecorder::Touch(bool pressed) {
    if (!m_recording) return;
    Record({pressed ? Replay::Event::Kind::Press : Replay::Event::Kind::Release, StepsDone(), {}});
    // The first press makes this a run that Finish() keeps, and gives the ghost its opening
    // sample.
    if (pressed && m_firstPress < 0) {
        m_firstPress = StepsDone();
        Sample();
    }
}

double RunRecorder::StepsSinceFirstPress() const {
    if (!m_recording || m_firstPress < 0) return -1.0;
    // A first press at step 18, 35 steps done and a fraction of 0.5 give 17.5.
    return static_cast<double>(StepsDone() - m_firstPress) + m_engine.GetClock().StepFraction();
}

// The hero's place and pitch (its rotation is about x alone) for the ghost.
void RunRecorder::Sample() {
    const Game* game = Game::Instance();
    const Component* hero = game ? game->HeroComponent() : nullptr;
    if (!hero || m_track.samples.size() >= GhostTrack::MaxSamples) return;
    const glm::quat q = hero->GetNode()->Rotation();
    // For a turn a about x, q.x is sin(a/2) and q.w is cos(a/2), so the arctangent is doubled; a
    // quarter turn has x = w.
    m_track.samples.push_back({hero->GetNode()->Position(), 2.0f * Math::Atan2(q.x, q.w)});
}

void RunRecorder::Record(Replay::Event event) {
    if (m_run.events.size() >= Replay::MaxEvents) {
        DebugLog::Write("replay: more than " + std::to_string(Replay::MaxEvents) + " touches; this run is not recorded");
        // Stopped without Finish(), so m_last still holds the run before.
        m_recording = false;
        return;
    }
    m_run.events.push_back(std::move(event));
}

void RunRecorder::FixedStep(float) {
    if (!m_recording) return;
    // StepsDone() leaves out the step still running, so it is added here.
    m_run.steps = StepsDone() + 1;
    NoteOutcome(m_run, m_run.steps);
    const bool ghostGoesOn = m_run.outcomeStep < 0 || m_run.steps - m_run.outcomeStep <= GhostTailSteps;
    // Counted from the first press, so the samples lie at whole multiples of Every steps after it.
    if (m_firstPress >= 0 && ghostGoesOn && (m_run.steps - m_firstPress) % GhostTrack::Every == 0) Sample();
    if ((m_run.outcomeStep >= 0 && m_run.steps - m_run.outcomeStep >= TailSteps) || m_run.steps >= Replay::MaxSteps) Finish();
}

void RunRecorder::BeforeSceneUnload() { EndRun(); }

void RunRecorder::NoteOutcome(Replay& run, long steps) {
    // The first end stands, whatever the game reports in the steps after it.
    if (run.outcomeStep >= 0) return;
    const Game* game = Game::Instance();
    const std::string outcome = game ? game->Outcome() : "waiting";
    if (outcome == "crashed" || Replay::Finished(outcome)) {
        run.outcome = outcome;
        run.outcomeStep = steps;
    }
}

void RunRecorder::FillEnd(Replay& run) {
    const Game* game = Game::Instance();
    if (run.outcomeStep < 0) run.outcome = game ? game->Outcome() : "waiting";
    const Stats& stats = Stats::Instance();
    run.rings = stats.rings();
    run.gems = stats.gems();
    run.multiplier = game ? game->m_gemMultiplyPrize : 1;
    if (game && game->m_hero) run.hero = game->m_hero->HeroPosition();
}

void RunRecorder::Finish() {
    m_recording = false;
    // A run the hero never started is no run, whatever timed calls came in it.
    if (m_firstPress < 0) return;
    FillEnd(m_run);
    // Taken at a run's end, not its start: the first stage's start does not wait for the digest.
    m_run.stages = StageSet::Id(m_engine.Config().assetsDir);
    m_last = m_run;
    if (m_best && Replay::Finished(m_run.outcome) && m_engine.GetPrefs().Saves()) {
        // The digest covers every line above its own, so it is taken after FillEnd() and the stage
        // set are in; it ties the track to this run.
        m_track.replay = m_run.Checksum();
        m_best->Offer(m_run, m_track);
    }
}

std::optional<Replay> RunRecorder::LastRun() const {
    if (m_recording && m_firstPress >= 0) {
        // A copy, so that asking in mid-run leaves the recording as it is; before the first press
        // the earlier run is returned instead.
        Replay now = m_run;
        FillEnd(now);
        now.stages = StageSet::Id(m_engine.Config().assetsDir);
        return now;
    }
    return m_last;
}

bool RunRecorder::SaveLastRun() {
    const std::optional<Replay> run = LastRun();
    const std::string path = m_engine.DataPath("last-run.replay");
    if (!run || path.empty()) {
        DebugLog::Write("replay: no run was flown yet");
        return false;
    }
    const std::string text = run->Write();
    std::string why;
    if (ReplaceFile(path, text, why) == Replaced::No) {
        DebugLog::Write("replay: cannot write " + path + ": " + why);
        return false;
    }
    DebugLog::Write("replay: the last run is in " + path);
    DebugLog::Write("replay: its link is ?replay=" + Base64Url(text));
    return true;
}
