// The game's window against the floor of a frame: a bare SDL and OpenGL 3.3
// window drawing one full-screen gradient pass (bare_window), both run as
// whole processes, in turn, in one run; and the headless start against
// Godot 3's empty scene (Debian's godot3-server). The game runs on two rows
// of levels made for the benchmark (LevelSet: 10 and 100 levels from the
// shipped stages), in turn with the other side, so what the row's length
// costs shows beside each figure. Run it under Xvfb with Mesa's software
// OpenGL:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_window
// UPDRAFT_BENCH_QUICK=1 runs fewer rounds (CI's quick form). Targets
// (docs/performance.md): uncapped, the game's frame rate at least 0.30 of
// the floor's; the first drawn frame of `updraft --frames 1` within 1.5
// times the bare window's; peak memory within the bare window's + 32 MiB;
// the headless start within Godot's; each at 100 levels within 10% of 10.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "ChildProcess.h"
#include "LevelSet.h"
#include "support/Percentile.h"

namespace fs = std::filesystem;

namespace {

bool Quick() {
    const char* q = std::getenv("UPDRAFT_BENCH_QUICK");
    return q && *q && std::string(q) != "0";
}
int Rounds(int full, int quick) { return Quick() ? quick : full; }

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

// A scratch folder with the flight, the two rows of levels and an empty Godot project.
class Scratch {
public:
    Scratch() : m_ten(UPDRAFT_ASSETS_DIR, 10), m_hundred(UPDRAFT_ASSETS_DIR, 100) {
        char name[] = "/tmp/updraft-bench-XXXXXX";
        m_dir = mkdtemp(name);
        std::ofstream(m_dir + "/flight.txt") << Flight;
        fs::create_directories(m_dir + "/godot/home");
        std::ofstream(m_dir + "/godot/project.godot") << "config_version=4\n[application]\nconfig/name=\"empty\"\n"
                                                          "run/main_scene=\"res://main.tscn\"\n";
        std::ofstream(m_dir + "/godot/main.tscn") << "[gd_scene format=2]\n\n[node name=\"Main\" type=\"Node\"]\n";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    const std::string& Dir() const { return m_dir; }
    const LevelSet& Ten() const { return m_ten; }
    const LevelSet& Hundred() const { return m_hundred; }

private:
    LevelSet m_ten, m_hundred;
    std::string m_dir;
};

Scratch& Shared() {
    static Scratch scratch;
    return scratch;
}

bool HaveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run under xvfb-run");
    return false;
}

ChildRun Bare(int frames, const Env& env) {
    return RunChild({BARE_WINDOW_BIN, "--frames", std::to_string(frames), "--width", "1280", "--height", "720"}, env);
}

// The game uncapped in a 1280x720 window (or headless), on a save of its own, flying.
ChildRun Game(const LevelSet& set, int frames, const Env& env, bool headless = false) {
    const std::string data = Shared().Dir() + "/data";
    std::error_code ec;
    fs::remove_all(data, ec);
    std::vector<std::string> args = {UPDRAFT_BIN, "--frames", std::to_string(frames), "--dt", "0.0166667", "--seed", "1",
                                     "--input", Shared().Dir() + "/flight.txt", "--data-dir", data, "--assets", set.Dir()};
    if (headless) args.push_back("--headless");
    else for (const char* a : {"--max-fps", "0", "--width", "1280", "--height", "720"}) args.push_back(a);
    return RunChild(args, env);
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

void Load(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) state.counters["load_avg"] = load[0];
}

// Each side's samples, reported as p50 and p99, and each row against the other side and against 10 levels.
struct ThreeSides {
    std::vector<double> other, ten, hundred, tenOver, hundredOver, hundredOverTen;
    void Add(double o, double t, double h) {
        other.push_back(o);
        ten.push_back(t);
        hundred.push_back(h);
        tenOver.push_back(t / o);
        hundredOver.push_back(h / o);
        hundredOverTen.push_back(h / t);
    }
    void Report(benchmark::State& state, const std::string& otherName, const std::string& unit) const {
        for (const auto& [name, v] : {std::pair{otherName, &other}, {"game10", &ten}, {"game100", &hundred}}) {
            state.counters[name + "_" + unit + "_p50"] = Percentile(*v, 0.5);
            state.counters[name + "_" + unit + "_p99"] = Percentile(*v, 0.99);
        }
        state.counters["ratio10_p50"] = Percentile(tenOver, 0.5);
        state.counters["ratio10_p99"] = Percentile(tenOver, 0.99);
        state.counters["ratio100_p50"] = Percentile(hundredOver, 0.5);
        state.counters["ratio100_p99"] = Percentile(hundredOver, 0.99);
        state.counters["100_over_10_p50"] = Percentile(hundredOverTen, 0.5);
    }
};

// Argument: LP_NUM_THREADS, the software rasteriser's threads.
void FrameRate(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const Env env = Threads(static_cast<int>(state.range(0)));
    const Scratch& s = Shared();
    ThreeSides fps;
    for (auto _ : state) {
        const ChildRun b0 = Bare(LeadFrames, env), t0 = Game(s.Ten(), LeadFrames, env), h0 = Game(s.Hundred(), LeadFrames, env);
        const ChildRun b1 = Bare(BareFrames, env), t1 = Game(s.Ten(), GameFrames, env), h1 = Game(s.Hundred(), GameFrames, env);
        for (const ChildRun* r : {&b0, &b1})
            if (!Ok(state, *r, "bare_window")) return;
        for (const ChildRun* r : {&t0, &t1, &h0, &h1})
            if (!Ok(state, *r, "updraft")) return;
        fps.Add(Rate(BareFrames, b0, b1), Rate(GameFrames, t0, t1), Rate(GameFrames, h0, h1));
    }
    fps.Report(state, "floor", "fps");
    Load(state);
}
BENCHMARK(FrameRate)->Arg(2)->Arg(4)->ArgName("threads")->Iterations(Rounds(5, 2))->Unit(benchmark::kSecond)->UseRealTime();

// Whole processes from start to exit, one drawn frame each.
void FirstFrame(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const Env env = Threads(4);
    const Scratch& s = Shared();
    ThreeSides ms;
    for (auto _ : state) {
        const ChildRun b = Bare(1, env), t = Game(s.Ten(), 1, env), h = Game(s.Hundred(), 1, env);
        if (!Ok(state, b, "bare_window") || !Ok(state, t, "updraft") || !Ok(state, h, "updraft")) return;
        ms.Add(b.seconds * 1e3, t.seconds * 1e3, h.seconds * 1e3);
    }
    ms.Report(state, "bare", "ms");
    Load(state);
}
BENCHMARK(FirstFrame)->Iterations(Rounds(15, 5))->Unit(benchmark::kMillisecond)->UseRealTime();

// The most memory each process held: the bare window drawing, the game flying.
void PeakMemory(benchmark::State& state) {
    if (!HaveDisplay(state)) return;
    const Env env = Threads(4);
    const Scratch& s = Shared();
    std::vector<double> bare, ten, hundred, above10, above100;
    for (auto _ : state) {
        const ChildRun b = Bare(BareFrames, env), t = Game(s.Ten(), GameFrames, env), h = Game(s.Hundred(), GameFrames, env);
        if (!Ok(state, b, "bare_window") || !Ok(state, t, "updraft") || !Ok(state, h, "updraft")) return;
        bare.push_back(b.peakMb);
        ten.push_back(t.peakMb);
        hundred.push_back(h.peakMb);
        above10.push_back(t.peakMb - b.peakMb);
        above100.push_back(h.peakMb - b.peakMb);
    }
    state.counters["bare_mb"] = Percentile(bare, 0.5);
    state.counters["game10_mb"] = Percentile(ten, 0.5);
    state.counters["game100_mb"] = Percentile(hundred, 0.5);
    state.counters["above10_mb_max"] = Percentile(above10, 1.0);
    state.counters["above100_mb_max"] = Percentile(above100, 1.0);
    state.counters["100_over_10"] = Percentile(hundred, 0.5) / Percentile(ten, 0.5);
    Load(state);
}
BENCHMARK(PeakMemory)->Iterations(Rounds(3, 1))->Unit(benchmark::kSecond)->UseRealTime();

// `updraft --headless --frames 1`, start to exit, against Godot 3 opening an
// empty scene and quitting (`godot3-server --quit`), in turn. Needs no display.
void HeadlessStart(benchmark::State& state) {
    const Scratch& s = Shared();
    const std::string godot = "/usr/bin/godot3-server";
    if (!fs::exists(godot)) {
        state.SkipWithError("no godot3-server: scripts/setup --bench installs it");
        return;
    }
    // Godot keeps its settings under the home folder; a scratch one here.
    const Env env = {{"HOME", s.Dir() + "/godot/home"}, {"XDG_DATA_HOME", s.Dir() + "/godot/home"},
                     {"XDG_CONFIG_HOME", s.Dir() + "/godot/home"}};
    ThreeSides ms;
    std::vector<double> mb10, mb100, mbGodot;
    for (auto _ : state) {
        const ChildRun g = RunChild({godot, "--path", s.Dir() + "/godot", "--quit"}, env);
        const ChildRun t = Game(s.Ten(), 1, {}, true), h = Game(s.Hundred(), 1, {}, true);
        if (!Ok(state, g, "godot3-server") || !Ok(state, t, "updraft") || !Ok(state, h, "updraft")) return;
        ms.Add(g.seconds * 1e3, t.seconds * 1e3, h.seconds * 1e3);
        mbGodot.push_back(g.peakMb);
        mb10.push_back(t.peakMb);
        mb100.push_back(h.peakMb);
    }
    ms.Report(state, "godot", "ms");
    state.counters["godot_mb"] = Percentile(mbGodot, 0.5);
    state.counters["game10_mb"] = Percentile(mb10, 0.5);
    state.counters["game100_mb"] = Percentile(mb100, 0.5);
    Load(state);
}
BENCHMARK(HeadlessStart)->Iterations(Rounds(15, 5))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
