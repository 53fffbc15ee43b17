// Renderer speed at 1280x720: the first stage as a player flies it, and the
// showcase scene. Needs a display: run it under Xvfb with Mesa's software
// OpenGL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_render
// bench_window measures the whole game's frame rate against a bare window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "SceneWindow.h"
#include "support/AllocCounter.h"
#include "support/Percentile.h"

namespace {

constexpr int Width = 1280, Height = 720;
constexpr float Dt = 1.0f / 60.0f;
const char* const Showcase = "scenes/showcase.json";
// The same flight as bench_window's: the first stage through its rings and crystals.
const char* const Flight =
    "0.8 press\n1.3 release\n2.3 press\n2.8 release\n3.8 press\n4.2 release\n5.3 press\n5.7 release\n"
    "6.8 press\n7.2 release\n";
constexpr int FlightLead = 60, FlightFrames = 360;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }
// Every thread's, the rasteriser's included.
double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }

void CountDrawing(benchmark::State& state, const RenderSystem::Stats& s) {
    state.counters["meshes"] = s.meshesDrawn;
    state.counters["culled"] = s.meshesCulled;
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["fx_vertices"] = static_cast<double>(s.fxVertices);
}

// Frames of the flight, each as the game shows it: update, draw, wait for the
// picture, swap. The same frames every run: one iteration a frame.
void BM_StageFlightFrame(benchmark::State& state) {
    SceneWindow world;
    std::string error;
    if (!world.Open("scenes/main.json", Width, Height, error, Flight)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Engine& engine = world.GetEngine();
    engine.AddSystem(&world.Renderer());
    for (int i = 0; i < FlightLead; ++i) {
        engine.Frame(Dt, Dt);
        world.Window().Swap();
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms, submitMs, submitCpuMs, rasterMs, cpuMs;
    ms.reserve(FlightFrames);
    submitCpuMs.reserve(FlightFrames);
    submitMs.reserve(FlightFrames);
    rasterMs.reserve(FlightFrames);
    RenderSystem::Stats busiest;
    auto since = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double cpu0 = ThreadCpuMs(), all0 = ProcessCpuMs();
        engine.Frame(Dt, Dt);
        submitMs.push_back(since(t0));
        submitCpuMs.push_back(ThreadCpuMs() - cpu0);
        const auto t1 = Clock::now();
        glFinish();
        rasterMs.push_back(since(t1));
        world.Window().Swap();
        ms.push_back(since(t0));
        cpuMs.push_back(ProcessCpuMs() - all0);
        if (world.Renderer().LastStats().triangles > busiest.triangles) busiest = world.Renderer().LastStats();
    }
    state.counters["fps_p50"] = 1000.0 / Percentile(ms, 0.5);
    state.counters["ms_p50"] = Percentile(ms, 0.5);
    state.counters["ms_p99"] = Percentile(ms, 0.99);
    // The game's frame with the drawing handed to OpenGL (vertices are shaded
    // here), then the wait for the rasteriser's threads; the rest is the swap.
    state.counters["update_submit_ms_p50"] = Percentile(submitMs, 0.5);
    // The same on the main thread's own clock, which a busy machine's other work does not run.
    state.counters["update_submit_cpu_ms_p50"] = Percentile(submitCpuMs, 0.5);
    // The whole frame's processor time over all threads: the work a frame costs.
    state.counters["cpu_all_threads_ms_p50"] = Percentile(cpuMs, 0.5);
    state.counters["raster_ms_p50"] = Percentile(rasterMs, 0.5);
    CountDrawing(state, busiest);
    engine.RemoveSystem(&world.Renderer());
}
BENCHMARK(BM_StageFlightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(FlightFrames);

// A whole frame as the game shows it: update, draw, wait for the picture, swap.
void BM_ShowcaseFrame(benchmark::State& state) {
    SceneWindow world;
    std::string error;
    if (!world.Open(Showcase, Width, Height, error)) {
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
    SceneWindow world;
    std::string error;
    if (!world.Open(Showcase, Width, Height, error)) {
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
    CountDrawing(state, world.Renderer().LastStats());
}
BENCHMARK(BM_DrawSubmission)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// From nothing to the first frame on screen: window, context, shaders, scene, one drawn frame.
void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        SceneWindow world;
        std::string error;
        if (!world.Open(Showcase, Width, Height, error)) {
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


