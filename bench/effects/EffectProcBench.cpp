#include <memory>

#include <benchmark/benchmark.h>

#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "effects/FxRotateY.h"
#include "effects/FxScale.h"
#include "effects/FxScaleTo.h"
#include "effects/FxScore.h"
#include "platform/app/Engine.h"
#include "platform/ui/TextLabel.h"
#include "support/AllocCounter.h"

namespace {

constexpr int Objects = 200;
constexpr int EffectsPerObject = 5;
constexpr float Dt = 1.0f / 60.0f;
constexpr float Long = 1.0e6f;  // nothing ends while the benchmark runs

// Five effects per object: four run side by side, the fifth waits behind them.
void Fill(Engine& engine, bool withEffects) {
    for (int i = 0; i < Objects; ++i) {
        Node* n = engine.GetScene().CreateNode("obj");
        n->AddComponent<TextLabel>();
        auto* proc = n->AddComponent<EffectProc>();
        if (!withEffects) continue;
        proc->AddEffect(std::make_unique<FxRotateY>(0.0f, 720.0f, true, Long, true));
        proc->AddEffect(std::make_unique<FxScore>(0, 1000000, Long));
        proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(i, 10, 0), false, Long, true));
        proc->AddEffect(std::make_unique<FxScale>(1.0f, 2.0f, Long, false));
        proc->AddEffect(std::make_unique<FxScaleTo>(glm::vec3(3.0f), Long, false));
    }
}

void RunFrames(benchmark::State& state, bool withEffects) {
    Engine engine{EngineConfig{}};
    Fill(engine, withEffects);
    for (int i = 0; i < 10; ++i) engine.Frame(Dt, Dt);  // components start, labels grow

    const size_t before = AllocationCount();
    for (auto _ : state) engine.Frame(Dt, Dt);
    const double perFrame = static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["effects"] = withEffects ? Objects * EffectsPerObject : 0;
    if (perFrame > 0.0) state.SkipWithError("a steady frame allocated on the heap");
}

// 200 processors with 1,000 queued effects, 800 of them running.
void BM_FrameOfBusyProcessors(benchmark::State& state) { RunFrames(state, true); }
// The same processors with nothing queued: only the empty checks.
void BM_FrameOfIdleProcessors(benchmark::State& state) { RunFrames(state, false); }

}  // namespace

BENCHMARK(BM_FrameOfBusyProcessors)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfIdleProcessors)->Unit(benchmark::kMicrosecond);
