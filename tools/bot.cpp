// Plays the game's stages headless, as a player would, in the game's own engine:
//   bot [--assets DIR] [--scene FILE] [--level N [--stage S]] [--player P] [--tries N] [--seed K]
//   bot --prove      every stage won by a steady player, lost by tap spam, never touching and always holding;
//                    every run that began ends
//   bot --measure    win rates over --tries noisy tries per stage (100 by default), a table by level
//   bot --count-levels   the number of levels
// Players: noisy (a person: reaction 0.2-0.3 s, misjudged heights), steady, tap, never, hold.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flight/RingChaser.h"
#include "flight/SimplePilots.h"
#include "flight/StageSession.h"
#include "platform/scene/DataError.h"

namespace {

struct Options {
    std::string assets = UPDRAFT_ASSETS_DIR;
    std::string scene = "scenes/main.json";
    std::optional<int> level, stage;
    std::string player = "noisy";
    int tries = 1;
    bool triesSet = false;
    uint32_t seed = 1;
    bool prove = false, measure = false, countLevels = false, verbose = false;
    std::string trace, script;
};

const char* Usage() {
    return "usage: bot [--assets DIR] [--scene FILE] [--level N [--stage S]] [--player noisy|steady|tap|never|hold]\n"
           "           [--tries N] [--seed K] [--prove | --measure | --count-levels] [--verbose] [--trace FILE] [--script FILE]\n";
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--prove") o.prove = true;
        else if (a == "--measure") o.measure = true;
        else if (a == "--count-levels") o.countLevels = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--assets" && (v = value())) o.assets = v;
        else if (a == "--scene" && (v = value())) o.scene = v;
        else if (a == "--trace" && (v = value())) o.trace = v;
        else if (a == "--script" && (v = value())) o.script = v;
        else if (a == "--level" && (v = value())) o.level = std::atoi(v);
        else if (a == "--stage" && (v = value())) o.stage = std::atoi(v);
        else if (a == "--player" && (v = value())) o.player = v;
        else if (a == "--tries" && (v = value())) o.tries = std::atoi(v), o.triesSet = true;
        else if (a == "--seed" && (v = value())) o.seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
        else return false;
    }
    return o.tries > 0 && (!o.stage || o.level);
}

std::unique_ptr<Pilot> MakePilot(const std::string& name) {
    if (name == "noisy") return std::make_unique<RingChaser>(RingChaser::Noisy());
    if (name == "steady") return std::make_unique<RingChaser>(RingChaser::Steady());
    if (name == "tap") return std::make_unique<TapSpam>();
    if (name == "never") return std::make_unique<NeverTouch>();
    if (name == "hold") return std::make_unique<AlwaysHold>();
    return nullptr;
}

struct StageRef {
    int level, stage;
};

std::vector<StageRef> Stages(const StageSession& s, const Options& o) {
    std::vector<StageRef> out;
    for (int level = 1; level <= s.LevelCount(); ++level) {
        if (o.level && *o.level != level) continue;
        for (int stage = 0; stage < s.StageCount(level); ++stage)
            if (!o.stage || *o.stage == stage) out.push_back({level, stage});
    }
    return out;
}

void PrintTry(const StageRef& st, const Pilot& p, const TryResult& r) {
    std::printf("level %d stage %d  %-11s %-14s rings %d/%d (of %d)  crystals %d  %.1f s%s\n", st.level, st.stage, p.Name(),
                r.outcome.c_str(), r.rings, r.ringsRequired, r.ringsInStage, r.gems, r.seconds, r.won ? "  WON" : "");
}

// One line a step: time, position, velocity, touch; then the rings.
void WriteTrace(const std::string& file, const Course& course, const FlightTrace& trace) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return;
    for (const auto& s : trace.steps)
        std::fprintf(f, "%.2f %.2f %.2f %.2f %.2f %d\n", s.time, s.pos.y, s.pos.z, s.vel.y, s.vel.z, s.held ? 1 : 0);
    for (const auto& r : course.Rings()) std::fprintf(f, "ring %.2f %.2f %.2f\n", r.pos.y, r.pos.z, r.halfSize);
    std::fclose(f);
}

// The try's touches as an input script for the game (--input), its first
// press at 1 s: a windowed run with --dt 0.02 flies the same flight.
void WriteScript(const std::string& file, const FlightTrace& trace) {
    FILE* f = std::fopen(file.c_str(), "w");
    if (!f || trace.steps.empty()) return;
    std::fprintf(f, "# flown by the bot (tools/bot --script)\n1.00 press\n");
    // The first step recorded is the one after the press went in.
    const double shift = 1.0 - (trace.steps.front().time - 0.02);
    bool held = true;
    for (const auto& s : trace.steps) {
        if (s.held == held) continue;
        held = s.held;
        std::fprintf(f, "%.2f %s\n", s.time - 0.02 + shift, held ? "press" : "release");
    }
    std::fclose(f);
}

// Every stage: the steady player wins, the three habits lose.
int Prove(StageSession& s, const Options& o) {
    const char* players[] = {"steady", "tap", "never", "hold"};
    int failures = 0;
    for (const StageRef& st : Stages(s, o)) {
        for (const char* name : players) {
            auto pilot = MakePilot(name);
            const bool shouldWin = std::string(name) == "steady";
            // The habits a few times: the moving slabs stand elsewhere each try.
            for (int t = 0; t < (shouldWin ? 1 : 3); ++t) {
                const TryResult r = s.Fly(st.level, st.stage, *pilot, o.seed + static_cast<uint32_t>(t));
                // A run that began must end: a landing, a finish or a crash.
                const bool hung = r.outcome == "timeout" && r.seconds > 0.0;
                const bool ok = r.won == shouldWin && !hung;
                if (!ok) ++failures;
                if (!ok || o.verbose) {
                    std::printf("%s ", ok ? "ok  " : "FAIL");
                    PrintTry(st, *pilot, r);
                }
            }
        }
    }
    std::printf("%s: %d failures\n", failures ? "bot proof failed" : "bot proof passed", failures);
    return failures ? 1 : 0;
}

// Win rates: noisy tries per stage, and a few tries of each habit.
int Measure(StageSession& s, const Options& o) {
    const int tries = o.triesSet ? o.tries : 100;
    const char* habits[] = {"tap", "never", "hold"};
    const int habitTries = 3;
    std::printf("| level | noisy bot | stages | tap spam | never touch | always hold |\n");
    std::printf("|---|---|---|---|---|---|\n");
    std::vector<StageRef> all = Stages(s, o);
    for (size_t i = 0; i < all.size();) {
        const int level = all[i].level;
        int levelWins = 0, levelTries = 0, habitWins[3] = {0, 0, 0}, habitCount = 0;
        std::string perStage;
        for (; i < all.size() && all[i].level == level; ++i) {
            auto pilot = MakePilot("noisy");
            int wins = 0;
            for (int t = 0; t < tries; ++t) {
                const TryResult r = s.Fly(level, all[i].stage, *pilot, o.seed + static_cast<uint32_t>(t));
                wins += r.won;
                if (o.verbose) PrintTry(all[i], *pilot, r);
            }
            levelWins += wins;
            levelTries += tries;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%s%d%%", perStage.empty() ? "" : " / ", wins * 100 / tries);
            perStage += buf;
            for (int h = 0; h < 3; ++h) {
                auto habit = MakePilot(habits[h]);
                for (int t = 0; t < habitTries; ++t) habitWins[h] += s.Fly(level, all[i].stage, *habit, o.seed + static_cast<uint32_t>(t)).won;
            }
            habitCount += habitTries;
        }
        std::printf("| %d | %d%% | %s | %d/%d | %d/%d | %d/%d |\n", level, levelWins * 100 / levelTries, perStage.c_str(), habitWins[0],
                    habitCount, habitWins[1], habitCount, habitWins[2], habitCount);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs(Usage(), stderr);
        return 2;
    }
    try {
        StageSession session(o.assets, o.scene, o.seed);
        if (o.prove) return Prove(session, o);
        if (o.measure) return Measure(session, o);
        if (o.countLevels) {
            std::printf("%d\n", session.LevelCount());
            return 0;
        }
        auto pilot = MakePilot(o.player);
        if (!pilot) {
            std::fputs(Usage(), stderr);
            return 2;
        }
        int wins = 0, count = 0;
        for (const StageRef& st : Stages(session, o))
            for (int t = 0; t < o.tries; ++t, ++count) {
                FlightTrace trace;
                const TryResult r = session.Fly(st.level, st.stage, *pilot, o.seed + static_cast<uint32_t>(t), &trace);
                wins += r.won;
                PrintTry(st, *pilot, r);
                if (!o.trace.empty()) WriteTrace(o.trace, session.LastCourse(), trace);
                if (!o.script.empty()) WriteScript(o.script, trace);
            }
        std::printf("%d of %d won\n", wins, count);
    } catch (const DataError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 3;
    }
    return 0;
}
