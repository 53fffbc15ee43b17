// One fixed physics step of the course (a ground, a body flying through 200
// ring and crystal triggers, 60 rock debris thrown up every two seconds), in
// the engine and in a bare Bullet world of the same scene with the same
// settings and triggers, stepped in turn from the same state. Targets: under
// 0.5 ms a step; the engine within 1.15 times the bare world at p99; no heap
// allocation in a steady step.
#include <chrono>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "DebrisLayout.h"
#include "EngineScene.h"
#include "support/AllocCounter.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"
#include "support/BulletMirror.h"
#include "support/Percentile.h"
#include "support/Preemption.h"

namespace {

// Two full debris cycles before measuring: every pair, pool and list has met
// its largest size by then.
constexpr int SettleSteps = 2 * DebrisLayout::RelaunchEvery;

void Measure(benchmark::State& state, bool withDebris, bool kinematicHero) {
    EngineScene scene(withDebris, kinematicHero);
    for (int i = 0; i < SettleSteps; ++i) scene.Step();
    const size_t before = AllocationCount();
    const long entersBefore = scene.TriggerEnters();
    for (auto _ : state) scene.Step();
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - before) / steps;
    state.counters["trigger_enters"] = static_cast<double>(scene.TriggerEnters() - entersBefore);
}

// Argument 0: the hero flies by velocity; 1: it is kinematic and moved.
void EngineHeroThroughTriggers(benchmark::State& state) { Measure(state, false, state.range(0) == 1); }
void EngineHeroAndDebris(benchmark::State& state) { Measure(state, true, false); }

// Both worlds stepped in turn, each step timed, the first of the two
// alternating; before each pair (untimed) the bare one takes the engine's
// state, so both step from the same state and meet the same triggers.
// Samples a context switch hit are counted apart.
void EngineOverBare(benchmark::State& state) {
    EngineScene engine(true);
    for (int i = 0; i < SettleSteps; ++i) engine.Step();
    BulletMirror bare(engine.World());
    SampleTimer timer;
    Samples ours, theirs;
    long iteration = 0;
    const long entersBefore = engine.TriggerEnters();
    for (auto _ : state) {
        // The hero's ray down, as the engine's scene casts it each step.
        const glm::vec3 at = engine.Hero()->Position();
        bare.Sync({{at, at - glm::vec3(0.0f, 400.0f, 0.0f), 0.0f, Layers::DefaultRaycastLayers()}});
        const bool bareFirst = (iteration++ & 1) != 0;
        if (bareFirst) {
            timer.Start();
            bare.Step(DebrisLayout::Step);
            theirs.Add(timer);
        }
        timer.Start();
        engine.Step();
        ours.Add(timer);
        if (!bareFirst) {
            timer.Start();
            bare.Step(DebrisLayout::Step);
            theirs.Add(timer);
        }
    }
    ReportSideBySide(state, ours, theirs);
    state.counters["engine_trigger_enters"] = static_cast<double>(engine.TriggerEnters() - entersBefore);
    state.counters["bare_trigger_contacts"] = static_cast<double>(bare.TriggerContacts());
    state.counters["bare_static_pairs"] = bare.StaticPairs();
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
BENCHMARK(EngineOverBare)->Iterations(6000)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFirstStepsAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(3);
