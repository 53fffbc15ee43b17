// The hero's stage in the engine. Targets: a physics step of the stage with
// the hero flying, and with 60 debris bodies, under 0.5 ms and within 1.25
// times a bare Bullet world stepping the same bodies; a headless 30-second
// run under 1 s of wall time; no heap allocation in the hero's and the
// camera's physics steps once the flight is under way.
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "BareStage.h"
#include "StageRun.h"
#include "platform/app/Engine.h"
#include "support/AllocCounter.h"

namespace {

// Long enough for crashes, restarts, ring hits and two debris cycles: every
// list and pool has met its largest size by then.
constexpr int SettleSteps = 1500;

void Measure(benchmark::State& state, bool withDebris) {
    StageRun run(withDebris);
    for (int i = 0; i < SettleSteps; ++i) run.Step();
    const size_t before = AllocationCount();
    for (auto _ : state) {
        run.Step();
        state.SetIterationTime(run.LastStepSeconds());
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / steps;
    state.counters["restarts"] = static_cast<double>(run.Restarts());
}

void StageHeroFlying(benchmark::State& state) { Measure(state, false); }
void StageHeroAndDebris(benchmark::State& state) { Measure(state, true); }

void BareHeroAndDebris(benchmark::State& state) {
    StageRun like(true);
    BareStage bare(like);
    for (int i = 0; i < SettleSteps; ++i) bare.Step();
    for (auto _ : state) bare.Step();
}

// Both worlds stepped in turn in one loop, so that they share the machine's
// state; the engine's physics step over the bare world's.
void StageOverBare(benchmark::State& state) {
    StageRun engine(true);
    BareStage bare(engine);
    for (int i = 0; i < SettleSteps; ++i) {
        engine.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    double ours = 0.0;
    Clock::duration theirs{};
    for (auto _ : state) {
        engine.Step();
        ours += engine.LastStepSeconds();
        const auto t0 = Clock::now();
        bare.Step();
        theirs += Clock::now() - t0;
    }
    const double steps = static_cast<double>(state.iterations());
    const double oursUs = ours * 1e6 / steps;
    const double theirsUs = std::chrono::duration<double, std::micro>(theirs).count() / steps;
    state.counters["engine_us"] = oursUs;
    state.counters["bare_us"] = theirsUs;
    state.counters["ratio"] = oursUs / theirsUs;
}

// The hero's and the camera's steps alone, called by the bench while the
// steady player flies the stage.
void HeroAndCameraStepAllocations(benchmark::State& state) {
    StageRun run(false);
    run.DriveHeroAndCameraByHand();
    for (int i = 0; i < SettleSteps; ++i) run.Step();
    const size_t before = run.HeroAndCameraAllocations();
    for (auto _ : state) run.Step();
    state.counters["allocs_per_step"] =
        static_cast<double>(run.HeroAndCameraAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["restarts"] = static_cast<double>(run.Restarts());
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

}  // namespace

BENCHMARK(StageHeroFlying)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StageHeroAndDebris)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BareHeroAndDebris)->Unit(benchmark::kMicrosecond);
BENCHMARK(StageOverBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeroAndCameraStepAllocations)->Unit(benchmark::kMicrosecond);
BENCHMARK(HeadlessThirtySeconds)->Unit(benchmark::kMillisecond)->Iterations(3);

