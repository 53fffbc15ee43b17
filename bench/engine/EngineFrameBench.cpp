/*
 * Times a steady engine frame over 2,000 nodes, 500 of them with a ticking component, and the
 * loading of the main scene. The frame benchmark warms its engine up first, then takes the
 * allocation count on both sides of the timed loop and reports the difference per frame.
 */
#include <benchmark/benchmark.h>

#include "platform/app/Engine.h"
#include "support/AllocCounter.h"
#include "support/BenchEngine.h"

namespace {

// A component with per-frame and per-step work, like most of the game's.
class Spinner : public Component {
public:
    void OnUpdate() override {
        Node* n = GetNode();
        n->SetLocalRotation(n->LocalRotation() * glm::angleAxis(0.01f, glm::vec3(0, 1, 0)));
    }
    void OnFixedUpdate() override { m_phase += 0.02f; }
    float m_phase = 0.0f;
};

void BM_EngineFrame_2000Objects_500Ticking(benchmark::State& state) {
    Engine engine(BenchEngineConfig());
    Scene& scene = engine.GetScene();
    for (int i = 0; i < 2000; ++i) {
        // Node 0 is made without a parent and named before node 1 looks the name up. Each tenth
        // node is parentless in the same way; the others go under whichever group the lookup
        // returns.
        Node* n = scene.CreateNode("n", i % 10 ? scene.FindByName("group") : nullptr);
        if (i % 10 == 0) n->SetName("group");
        if (i % 4 == 0) n->AddComponent<Spinner>();
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) engine.Frame(dt, dt);  // warm: starts, first steps
    const size_t before = AllocationCount();
    for (auto _ : state) engine.Frame(dt, dt);
    const size_t allocs = AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["updated_components"] = static_cast<double>(scene.UpdatedComponentCount());
}
BENCHMARK(BM_EngineFrame_2000Objects_500Ticking)->Unit(benchmark::kMicrosecond);

void BM_LoadMainScene(benchmark::State& state) {
    const EngineConfig config = BenchEngineConfig();
    for (auto _ : state) {
        // The engine is built and torn down inside the loop, so the time covers both as well as
        // the load.
        Engine engine(config);
        engine.LoadScene(engine.AssetPath("scenes/main.json"));
        benchmark::DoNotOptimize(engine.GetScene().Root().ChildCount());
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond);

}  // namespace
