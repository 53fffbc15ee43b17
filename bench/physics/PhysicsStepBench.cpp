// One fixed physics step of the course, in the engine and in a bare Bullet
// world. Targets: under 0.5 ms a step; the engine within 1.25 times the bare
// world; no heap allocation in a steady step.
#include <chrono>

#include <benchmark/benchmark.h>

#include "support/AllocCounter.h"
#include "BareScene.h"
#include "DebrisLayout.h"
#include "EngineScene.h"

namespace {

// Two full debris cycles before measuring: every pair, pool and list has met
// its largest size by then.
constexpr int SettleSteps = 2 * DebrisLayout::RelaunchEvery;

template <class SceneType, class... Options>
void Measure(benchmark::State& state, Options... options) {
    SceneType scene(options...);
    for (int i = 0; i < SettleSteps; ++i) scene.Step();
    const size_t before = AllocationCount();
    for (auto _ : state) scene.Step();
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / steps;
}

// Argument 0: the hero flies by velocity; 1: it is kinematic and moved.
void EngineHeroThroughTriggers(benchmark::State& state) { Measure<EngineScene>(state, false, state.range(0) == 1); }
void EngineHeroAndDebris(benchmark::State& state) { Measure<EngineScene>(state, true); }
void BareHeroAndDebris(benchmark::State& state) { Measure<BareScene>(state, true); }

// Both worlds stepped in turn in one loop, so that they share the machine's
// state; reports the engine's time over the bare world's.
void EngineOverBare(benchmark::State& state) {
    EngineScene engine(true);
    BareScene bare(true);
    for (int i = 0; i < SettleSteps; ++i) {
        engine.Step();
        bare.Step();
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.Step();
        const auto t1 = Clock::now();
        bare.Step();
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double steps = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / steps;
    const double theirsUs = std::chrono::duration<double, std::micro>(theirs).count() / steps;
    state.counters["engine_us"] = oursUs;
    state.counters["bare_us"] = theirsUs;
    state.counters["ratio"] = oursUs / theirsUs;
}

// The first steps after a scene loads, warming included: how many allocations
// remain once the world has warmed itself.
void EngineFirstStepsAfterLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<EngineScene>(true);
        scene->Step();  // loads, warms and steps once
        const size_t before = AllocationCount();
        state.ResumeTiming();
        for (int i = 1; i < SettleSteps; ++i) scene->Step();
        state.PauseTiming();
        state.counters["allocs_after_warm"] = static_cast<double>(AllocationCount() - before);
        scene.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(EngineHeroThroughTriggers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineHeroAndDebris)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareHeroAndDebris)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineOverBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFirstStepsAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

