// The hero's stage in the engine, as the game plays it. Targets: the physics
// step with the hero flying (and with 60 debris bodies) under 0.5 ms, and
// within 1.15 times a like-for-like bare Bullet world at p99 (the same scene
// with the same settings, triggers and joints, from the same state, stepped in
// turn in one loop); no heap allocation in a steady frame of the flight once
// the stage has loaded; a headless 30-second run under 1 s of wall time.
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "StageRun.h"
#include "data/Stats.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "hero/Hero.h"
#include "platform/app/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "support/AllocCounter.h"
#include "support/BulletMirror.h"
#include "support/Percentile.h"
#include "support/Preemption.h"

namespace {

// Long enough for crashes, restarts, pickups and two debris cycles: every
// list and pool has met its largest size by then.
constexpr int SettleSteps = 1500;

void Settle(StageRun& run) {
    for (int i = 0; i < SettleSteps; ++i) run.Step();
}

// The physics step's wall time and what it allocates; restarts happen in the
// frame's update, outside what is timed and counted.
void Measure(benchmark::State& state, bool withDebris) {
    StageRun run(withDebris);
    Settle(run);
    const long restartsBefore = run.Restarts();
    size_t allocations = 0;
    for (auto _ : state) {
        run.Step();
        state.SetIterationTime(run.LastStepSeconds());
        allocations += run.LastStepAllocations();
    }
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["restarts"] = static_cast<double>(run.Restarts() - restartsBefore);
}

void StageHeroFlying(benchmark::State& state) { Measure(state, false); }
void StageHeroAndDebris(benchmark::State& state) { Measure(state, true); }

// The engine's physics step and a bare Bullet world of the same scene, in
// turn, the first of the two alternating: before each pair of steps
// (untimed) the bare world takes the engine's state, so both step from the
// same state and meet the same rings and crystals. The whole frame around
// the engine's step (the game's logic, effects, UI layout and physics; no
// drawing) is timed too, against the same bare step; frames that restart the
// run are left out of it. Samples that a context switch hit are counted
// apart. Argument 1: with 60 debris bodies.
void StageOverBare(benchmark::State& state) {
    StageRun engine(state.range(0) == 1);
    Settle(engine);
    BulletMirror bare(PhysicsWorld::Instance());
    SampleTimer timer;
    Samples step, frame, theirs;
    long restarts = 0, iteration = 0;
    auto stepBare = [&] {
        timer.Start();
        bare.Step(StageRun::StepLength);
        theirs.Add(timer);
    };
    for (auto _ : state) {
        bare.Sync(engine.StepQueries());
        const bool bareFirst = (iteration++ & 1) != 0;
        if (bareFirst) stepBare();
        timer.Start();
        engine.Step();
        double us = 0.0;
        const bool whole = timer.Stop(us);
        if (!whole) {
            ++step.preempted;
            ++frame.preempted;
        } else {
            step.kept.push_back(engine.LastStepSeconds() * 1e6);
            if (engine.LastStepRestarted()) ++restarts;
            else frame.kept.push_back(us);
        }
        if (!bareFirst) stepBare();
    }
    ReportSideBySide(state, step, theirs, "engine");
    ReportSideBySide(state, frame, theirs, "frame");
    state.counters["restart_frames"] = static_cast<double>(restarts);
    state.counters["bare_bodies"] = bare.Bodies();
    state.counters["bare_static_pairs"] = bare.StaticPairs();
    state.counters["bare_trigger_contacts"] = static_cast<double>(bare.TriggerContacts());
    state.counters["engine_pickups"] = engine.Pickups();
}

// Heap allocations of whole frames of the real flight: the hero collects
// crystals and rings (sounds, their copies and pickup particles) and, with the
// crates kept, smashes them (a smash makes the crate's pieces: bodies and
// colliders that are new objects). Frames that start a new run reload the
// stage and are counted apart. Argument 1: crates kept.
void FlightAllocations(benchmark::State& state) {
    const bool crates = state.range(0) == 1;
    StageRun run(false, crates ? StageRun::Crates::Kept : StageRun::Crates::TakenAway);
    Settle(run);
    const int pickupsBefore = run.Pickups();
    size_t allocations = 0;
    long allocatingFrames = 0, restartFrames = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        run.Step();
        const size_t made = AllocationCount() - before;
        if (run.LastStepRestarted()) {
            ++restartFrames;
            continue;
        }
        allocations += made;
        allocatingFrames += made > 0;
    }
    const double frames = static_cast<double>(state.iterations() - restartFrames);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["restart_frames"] = static_cast<double>(restartFrames);
    state.counters["pickups"] = run.Pickups() - pickupsBefore;
}

// 30 seconds of game time at 60 frames a second, as `updraft --headless` runs
// them, loading included.
void HeadlessThirtySeconds(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        StageRun run(false);
        Engine& engine = run.GetEngine();
        const float dt = 1.0f / 60.0f;
        while (engine.GetClock().TimePrecise() + dt * 0.5 < 30.0) engine.Frame(dt, dt);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["wall_s"] = wall;
        state.counters["restarts"] = static_cast<double>(run.Restarts());
    }
}

// Switching to another stage as the game does between stages (the last one's
// objects go, the next one's are built from its file) and the frame after it,
// in which the new colliders join the physics world: for every stage of the
// row, against a frame's budget at 60 frames a second (16.7 ms). Each is
// reached as play reaches it: from the stage before it, and the first one
// back from the second (after a crash there); so the row is 1, 0, 1, 2, ...
// Before each switch the stage is finished (or, for the way back, crashed)
// and flown on for a fifth of a second of frames at 60 a second, far less
// than a ring counter or a game-over window stays, so that what the game
// prepares from then on has the time it has in the game at the least; `ready_at_switch` counts the switches that found the next
// stage prepared. Switches that a context switch hit are counted apart.
void StageSwitch(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StageRun run(false);
    Game& game = *Game::Instance();
    LevelManager& levels = *LevelManager::Instance();
    const int stages = static_cast<int>(levels.m_levels.size());
    std::vector<double> ms, all;
    int ready = 0;
    long preempted = 0;
    SampleTimer timer;
    for (auto _ : state) {
        for (int step = 0; step <= stages; ++step) {
            const int index = step < 2 ? 1 - step : step - 1;
            // What lets the player go there: the finish, or a crash for the way back.
            if (step == 1) game.onGameOver();
            else game.onFinish();
            for (int frame = 0; frame < 12; ++frame) {
                const auto due = Clock::now() + std::chrono::microseconds(16667);
                run.Step();
                std::this_thread::sleep_until(due);
            }
            ready += levels.m_levels[index]->PreparedReady();
            Stats::Instance().level(index / 3 + 1);
            Stats::Instance().levelIndex(index / 3 * 3);
            levels.m_SubLevelIndex = index % 3;
            timer.Start();
            game.Restart();
            run.Step();
            double us = 0.0;
            const bool whole = timer.Stop(us);
            all.push_back(us / 1000.0);
            if (whole) ms.push_back(us / 1000.0);
            else ++preempted;
        }
    }
    state.counters["switch_ms_p50"] = Percentile(ms, 0.5);
    state.counters["switch_ms_max"] = Percentile(ms, 1.0);
    state.counters["stages"] = stages;
    state.counters["switches"] = static_cast<double>(ms.size() + static_cast<size_t>(preempted));
    state.counters["switches_preempted"] = static_cast<double>(preempted);
    state.counters["switch_ms_max_all"] = Percentile(all, 1.0);  // the preempted ones too
    state.counters["ready_at_switch"] = ready;
}

// Frames of the flight while the next stage is prepared beside them, against
// frames with nothing prepared, in blocks of 50 frames taking turns in one
// run: in a block with preparation a new one starts as soon as the last is
// ready, so the worker never rests. Frames that restart the run, and
// samples that a context switch hit, are left out.
void FlightWhilePreparing(benchmark::State& state) {
    StageRun run(false);
    Settle(run);
    LevelManager& levels = *LevelManager::Instance();
    Level& next = *levels.m_levels[levels.NextIndex(levels.m_levelIndex)];
    SampleTimer timer;
    Samples with, without;
    long frame = 0, preparations = 0;
    for (auto _ : state) {
        const bool preparing = (frame++ / 50) % 2 == 0;
        if (preparing && !next.PreparedReady() && !next.Preparing()) {
            next.Prepare();
            ++preparations;
        } else if (preparing && next.PreparedReady()) {
            next.DropPrepared();
            next.Prepare();
            ++preparations;
        } else if (!preparing && next.Preparing()) {
            next.DropPrepared();  // waits for the work under way, outside the timed frames
        }
        timer.Start();
        run.Step();
        double us = 0.0;
        const bool whole = timer.Stop(us);
        if (run.LastStepRestarted()) continue;
        Samples& side = preparing ? with : without;
        if (whole) side.kept.push_back(us);
        else ++side.preempted;
    }
    next.DropPrepared();
    next.Prepare();  // as the game holds it
    state.counters["preparing_us_p50"] = Percentile(with.kept, 0.5);
    state.counters["preparing_us_p99"] = Percentile(with.kept, 0.99);
    state.counters["idle_us_p50"] = Percentile(without.kept, 0.5);
    state.counters["idle_us_p99"] = Percentile(without.kept, 0.99);
    state.counters["preparing_over_idle_p99"] = Percentile(with.kept, 0.99) / Percentile(without.kept, 0.99);
    state.counters["preparing_preempted"] = static_cast<double>(with.preempted);
    state.counters["idle_preempted"] = static_cast<double>(without.preempted);
    state.counters["preparations"] = static_cast<double>(preparations);
}

}  // namespace

BENCHMARK(StageSwitch)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FlightWhilePreparing)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StageHeroFlying)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StageHeroAndDebris)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StageOverBare)->Arg(0)->Arg(1)->ArgName("debris")->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlightAllocations)->Arg(0)->Arg(1)->ArgName("crates")->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadlessThirtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);
