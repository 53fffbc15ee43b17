// The game's window against the floor of a frame: a bare SDL and OpenGL 3.3
// window drawing one full-screen gradient pass (bare_window), both run as
// whole processes side by side, in turn, in one run. Run it under Xvfb with
// Mesa's software OpenGL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_window
// Targets (docs/performance.md): uncapped, the game's frame rate on its
// busiest stage at least 0.25 of the floor's at LP_NUM_THREADS=2 and 4; the
// first drawn frame of `updraft --frames 1` within 2 times the bare window's;
// peak memory within the bare window's + 32 MiB.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "support/Percentile.h"

namespace fs = std::filesystem;

namespace {

// Frames at the start that both sides draw before the measured ones: the
// window, the first draws and the scene's load are not the frame rate.
constexpr int LeadFrames = 60;
constexpr int GameFrames = 360;   // six seconds of the flight at 60 frames a second
constexpr int BareFrames = 1200;  // about as long as the game's, at the floor's rate
// A player flying the first stage through its rings and crystals.
const char* const Flight =
    "0.8 press\n1.3 release\n2.3 press\n2.8 release\n3.8 press\n4.2 release\n5.3 press\n5.7 release\n"
    "6.8 press\n7.2 release\n";

using Env = std::vector<std::pair<std::string, std::string>>;

Env Threads(int threads) { return {{"LP_NUM_THREADS", std::to_string(threads)}}; }

class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/updraft-bench-XXXXXX";
        m_dir = mkdtemp(name);
        std::ofstream(m_dir + "/flight.txt") << Flight;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& Dir() const { return m_dir; }

private:
    std::string m_dir;
};

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

ChildRun Bare(int frames, const Env& env) {
    return RunChild({BARE_WINDOW_BIN, "--frames", std::to_string(frames), "--width", "1280", "--height", "720"}, env);
}

// The game uncapped in a 1280x720 window, on a save of its own, flying.
ChildRun Game(const Scratch& scratch, int frames, const Env& env) {
    const std::string data = scratch.Dir() + "/data";
    std::error_code ec;
    fs::remove_all(data, ec);
    return RunChild({UPDRAFT_BIN, "--frames", std::to_string(frames), "--dt", "0.0166667", "--max-fps", "0", "--seed",
                     "1", "--input", scratch.Dir() + "/flight.txt", "--data-dir", data, "--width", "1280", "--height",
                     "720"},
                    env);
}

bool Ok(benchmark::State& state, const ChildRun& run, const char* what) {
    if (run.status == 0) return true;
    state.SkipWithError((std::string(what) + " did not run (status " + std::to_string(run.status) + ")").c_str());
    return false;
}

// Frames a second past the lead frames: the difference of a long and a short run.
double Rate(int frames, const ChildRun& shortRun, const ChildRun& longRun) {
    return (frames - LeadFrames) / std::max(longRun.seconds - shortRun.seconds, 1e-6);
}

// Argument: LP_NUM_THREADS, the software rasteriser's threads.
void FrameRate(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const Env env = Threads(static_cast<int>(state.range(0)));
    Scratch scratch;
    std::vector<double> floor, game, share;
    for (auto _ : state) {
        const ChildRun b0 = Bare(LeadFrames, env), g0 = Game(scratch, LeadFrames, env);
        const ChildRun b1 = Bare(BareFrames, env), g1 = Game(scratch, GameFrames, env);
        if (!Ok(state, b0, "bare_window") || !Ok(state, b1, "bare_window") || !Ok(state, g0, "updraft") ||
            !Ok(state, g1, "updraft"))
            return;
        floor.push_back(Rate(BareFrames, b0, b1));
        game.push_back(Rate(GameFrames, g0, g1));
        share.push_back(game.back() / floor.back());
    }
    state.counters["floor_fps"] = Percentile(floor, 0.5);
    state.counters["game_fps"] = Percentile(game, 0.5);
    state.counters["of_floor_p50"] = Percentile(share, 0.5);
    state.counters["of_floor_worst"] = Percentile(share, 0.0);
}
BENCHMARK(FrameRate)->Arg(2)->Arg(4)->ArgName("threads")->Iterations(5)->Unit(benchmark::kSecond)->UseRealTime();

// Whole processes from start to exit, one drawn frame each.
void FirstFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const Env env = Threads(4);
    Scratch scratch;
    std::vector<double> bare, game, ratio;
    for (auto _ : state) {
        const ChildRun b = Bare(1, env), g = Game(scratch, 1, env);
        if (!Ok(state, b, "bare_window") || !Ok(state, g, "updraft")) return;
        bare.push_back(b.seconds * 1e3);
        game.push_back(g.seconds * 1e3);
        ratio.push_back(g.seconds / b.seconds);
    }
    state.counters["bare_ms_p50"] = Percentile(bare, 0.5);
    state.counters["game_ms_p50"] = Percentile(game, 0.5);
    state.counters["ratio_p50"] = Percentile(ratio, 0.5);
    state.counters["ratio_p99"] = Percentile(ratio, 0.99);
}
BENCHMARK(FirstFrame)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

// The most memory each process held: the bare window drawing, the game flying.
void PeakMemory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const Env env = Threads(4);
    Scratch scratch;
    std::vector<double> bare, game, above;
    for (auto _ : state) {
        const ChildRun b = Bare(BareFrames, env), g = Game(scratch, GameFrames, env);
        if (!Ok(state, b, "bare_window") || !Ok(state, g, "updraft")) return;
        bare.push_back(b.peakMb);
        game.push_back(g.peakMb);
        above.push_back(g.peakMb - b.peakMb);
    }
    state.counters["bare_mb"] = Percentile(bare, 0.5);
    state.counters["game_mb"] = Percentile(game, 0.5);
    state.counters["above_mb_p50"] = Percentile(above, 0.5);
    state.counters["above_mb_max"] = Percentile(above, 1.0);
}
BENCHMARK(PeakMemory)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
