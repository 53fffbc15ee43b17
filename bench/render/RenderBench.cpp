// Renderer speed on the showcase scene at 1280x720. Needs a display: run it
// under Xvfb with Mesa's software OpenGL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <epoxy/gl.h>

#include "support/AllocCounter.h"
#include "ShowcaseWorld.h"

namespace {

constexpr int Width = 1280, Height = 720;
constexpr float Dt = 1.0f / 60.0f;

// A whole frame as the game shows it: update, draw, wait for the picture, swap.
void BM_ShowcaseFrame(benchmark::State& state) {
    ShowcaseWorld world;
    std::string error;
    if (!world.Open(Width, Height, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    world.GetEngine().AddSystem(&world.Renderer());
    for (int i = 0; i < 30; ++i) world.GetEngine().Frame(Dt, Dt);  // warm the caches
    uint64_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        world.GetEngine().Frame(Dt, Dt);
        allocations += AllocationCount() - before;
        glFinish();
        world.Window().Swap();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    world.GetEngine().RemoveSystem(&world.Renderer());
}
BENCHMARK(BM_ShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The processor time of handing one frame's drawing to OpenGL, without
// waiting for the rasteriser.
void BM_DrawSubmission(benchmark::State& state) {
    ShowcaseWorld world;
    std::string error;
    if (!world.Open(Width, Height, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) {
        world.GetEngine().Frame(Dt, Dt);
        world.Renderer().Draw();
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const size_t before = AllocationCount();
        world.Renderer().Draw();
        allocations += AllocationCount() - before;
        state.PauseTiming();
        glFinish();
        world.Window().Swap();
        state.ResumeTiming();
    }
    state.counters["allocs_per_draw"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    const RenderSystem::Stats& s = world.Renderer().LastStats();
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["culled"] = s.meshesCulled;
    state.counters["fx_vertices"] = static_cast<double>(s.fxVertices);
}
BENCHMARK(BM_DrawSubmission)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// From nothing to the first frame on screen: window, context, shaders, scene, one drawn frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        ShowcaseWorld world;
        std::string error;
        if (!world.Open(Width, Height, error)) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        world.GetEngine().Frame(Dt, Dt);
        world.Renderer().Draw();
        glFinish();
        world.Window().Swap();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace


