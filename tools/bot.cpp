// Plays the game's stages headless, as a player would, in the game's own engine:
//   bot [--assets DIR] [--scene FILE] [--level N [--stage S]] [--player P] [--tries N] [--seed K]
//   bot --prove      every stage won by a steady player and lost by every player who does not
//                    look (tap spam, never touching, always holding, random taps, fixed rhythms);
//                    every run that began ends
//   bot --measure    win rates of people (novice, average, good) over --tries first tries a stage
//                    (100 by default), of the noisy bot, and of the players who do not look: a table
//   bot --people     the check of the first level and a sample of later stages by the model of people
//   bot --rates      one line a stage: level, stage, the share of --tries first tries --player wins (for tuning)
//   bot --count-levels   the number of levels
// --notes: a person says why it touches.
// Players: novice, average, good (the model of people, docs/human_model.md), or person:RMIN,RMAX,JITTER,HORIZON
// (a profile of one's own: reaction times, jitter in seconds, horizon in seconds of flight); noisy (a bot that knows
// every ring: reaction 0.2-0.3 s, misjudged heights), steady; tap, never, hold, random, rhythm:H/R.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flight/HumanPilot.h"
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
    bool prove = false, measure = false, people = false, rates = false, countLevels = false, verbose = false, notes = false;
    std::string trace, script;
};

const char* Usage() {
    return "usage: bot [--assets DIR] [--scene FILE] [--level N [--stage S]]\n"
           "           [--player novice|average|good|person:RMIN,RMAX,JITTER,HORIZON|noisy|steady|tap|never|hold|random|rhythm:H/R]\n"
           "           [--tries N] [--seed K] [--prove | --measure | --people | --rates | --count-levels] [--verbose]\n"
           "           [--trace FILE] [--script FILE] [--notes]\n";
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--prove") o.prove = true;
        else if (a == "--measure") o.measure = true;
        else if (a == "--people") o.people = true;
        else if (a == "--rates") o.rates = true;
        else if (a == "--count-levels") o.countLevels = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--notes") o.notes = true;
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
    if (name == "novice") return std::make_unique<HumanPilot>(HumanPilot::Novice());
    if (name == "average") return std::make_unique<HumanPilot>(HumanPilot::Average());
    if (name == "good") return std::make_unique<HumanPilot>(HumanPilot::Good());
    HumanPilot::Profile p{"person", 0.0, 0.0, 0.0, 0.0f};
    if (std::sscanf(name.c_str(), "person:%lf,%lf,%lf,%f", &p.reactionMin, &p.reactionMax, &p.jitter, &p.horizon) == 4 &&
        p.reactionMin > 0.0 && p.reactionMax >= p.reactionMin && p.jitter >= 0.0 && p.horizon > 0.0f)
        return std::make_unique<HumanPilot>(p);
    if (name == "noisy") return std::make_unique<RingChaser>(RingChaser::Noisy());
    if (name == "steady") return std::make_unique<RingChaser>(RingChaser::Steady());
    if (name == "tap") return std::make_unique<TapSpam>();
    if (name == "never") return std::make_unique<NeverTouch>();
    if (name == "hold") return std::make_unique<AlwaysHold>();
    if (name == "random") return std::make_unique<RandomTaps>();
    double hold = 0.0, release = 0.0;
    if (std::sscanf(name.c_str(), "rhythm:%lf/%lf", &hold, &release) == 2 && hold > 0.0 && release > 0.0)
        return std::make_unique<Rhythm>(hold, release);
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

// The players who do not look, and how many tries each gets on a stage: the
// moving slabs stand elsewhere each try, random taps and the rhythms' phases differ.
struct Habit {
    std::string player;
    int tries;
};
std::vector<Habit> Habits(int scale) {
    std::vector<Habit> h = {{"tap", 3}, {"never", 1}, {"hold", 3}, {"random", 6 * scale}};
    // Taps, hints taken literally, slow and quick swings.
    const char* rhythms[] = {"0.1/0.1", "0.2/0.2", "0.15/0.45", "0.3/0.7", "0.4/0.2", "0.5/0.5", "0.7/0.3", "1/1"};
    for (const char* r : rhythms) h.push_back({std::string("rhythm:") + r, 2 * scale});
    return h;
}

// How the players who do not look did on one stage.
struct HabitWins {
    int wins = 0, tries = 0;
    std::string winners;  // names of those who won, with their wins
};

HabitWins FlyHabits(StageSession& s, const StageRef& st, const Options& o, int scale, bool print) {
    HabitWins out;
    for (const Habit& h : Habits(scale)) {
        auto pilot = MakePilot(h.player);
        int wins = 0;
        for (int t = 0; t < h.tries; ++t) {
            const TryResult r = s.Fly(st.level, st.stage, *pilot, o.seed + static_cast<uint32_t>(t));
            // A run that began must end: a landing, a finish or a crash.
            const bool hung = r.outcome == "timeout" && r.seconds > 0.0;
            wins += r.won || hung;
            if (print && (r.won || hung || o.verbose)) {
                std::printf("%s ", r.won || hung ? "FAIL" : "ok  ");
                PrintTry(st, *pilot, r);
            }
        }
        out.wins += wins;
        out.tries += h.tries;
        if (wins) out.winners += (out.winners.empty() ? "" : ", ") + std::string(pilot->Name()) + " " + std::to_string(wins);
    }
    return out;
}

// Every stage: the steady player wins, the players who do not look lose.
int Prove(StageSession& s, const Options& o) {
    int failures = 0;
    for (const StageRef& st : Stages(s, o)) {
        auto steady = MakePilot("steady");
        const TryResult r = s.Fly(st.level, st.stage, *steady, o.seed);
        const bool ok = r.won;
        failures += !ok;
        if (!ok || o.verbose) {
            std::printf("%s ", ok ? "ok  " : "FAIL");
            PrintTry(st, *steady, r);
        }
        failures += FlyHabits(s, st, o, 1, true).wins;
    }
    std::printf("%s: %d failures\n", failures ? "bot proof failed" : "bot proof passed", failures);
    return failures ? 1 : 0;
}

// Share of `tries` first tries of a stage that `player` wins.
int WinRate(StageSession& s, const StageRef& st, const std::string& player, int tries, const Options& o) {
    auto pilot = MakePilot(player);
    int wins = 0;
    for (int t = 0; t < tries; ++t) {
        const TryResult r = s.Fly(st.level, st.stage, *pilot, o.seed + static_cast<uint32_t>(t));
        wins += r.won;
        if (o.verbose) PrintTry(st, *pilot, r);
    }
    return (wins * 100 + tries / 2) / tries;
}

// Win rates by stage: the three kinds of people, the noisy bot and the players who do not look.
int Measure(StageSession& s, const Options& o) {
    const int tries = o.triesSet ? o.tries : 100;
    if (o.verbose || !o.level) {
        std::printf("| level | stage | rings | good | average | novice | noisy bot | players who do not look |\n");
        std::printf("|---|---|---|---|---|---|---|---|\n");
    }
    for (const StageRef& st : Stages(s, o)) {
        const int good = WinRate(s, st, "good", tries, o);
        const int average = WinRate(s, st, "average", tries, o);
        const int novice = WinRate(s, st, "novice", tries, o);
        const int noisy = WinRate(s, st, "noisy", tries, o);
        const HabitWins h = FlyHabits(s, st, o, 2, false);
        const TryResult probe = s.Fly(st.level, st.stage, *MakePilot("never"), o.seed);
        std::printf("| %s | %d | %d of %d | %d%% | %d%% | %d%% | %d%% | %d of %d won%s%s |\n",
                    st.stage == 0 ? std::to_string(st.level).c_str() : "", st.stage + 1, probe.ringsRequired, probe.ringsInStage, good,
                    average, novice, noisy, h.wins, h.tries, h.winners.empty() ? "" : ": ", h.winners.c_str());
        std::fflush(stdout);
    }
    return 0;
}

// The first level as people find it, and a sample of later stages: fails when
// the first level is too hard for average or novice players, a stage of level
// 10 too easy for good ones, or a stage of the sample out of their reach.
int People(StageSession& s, const Options& o) {
    const int tries = o.triesSet ? o.tries : 100;
    int failures = 0;
    auto check = [&](const StageRef& st, const char* player, int count, bool atLeast, int figure) {
        const int rate = WinRate(s, st, player, count, o);
        const bool ok = atLeast ? rate >= figure : rate <= figure;
        failures += !ok;
        std::printf("%s level %d stage %d  %-8s %3d%% of %d tries (%s %d%%)\n", ok ? "ok  " : "FAIL", st.level, st.stage + 1, player, rate,
                    count, atLeast ? "at least" : "at most", figure);
        std::fflush(stdout);
    };
    for (int stage = 0; stage < s.StageCount(1); ++stage) {
        check({1, stage}, "average", tries, true, 90);
        check({1, stage}, "novice", tries, true, 60);
    }
    if (s.LevelCount() >= 10)
        for (int stage = 0; stage < s.StageCount(10); ++stage) check({10, stage}, "good", tries * 3 / 5, false, 50);
    // One stage of every fifth level: good players win some of it.
    for (int level = 5; level <= s.LevelCount(); level += 5) check({level, (level / 5) % s.StageCount(level)}, "good", tries * 3 / 10, true, 1);
    std::printf("%s: %d failures\n", failures ? "people check failed" : "people check passed", failures);
    return failures ? 1 : 0;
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
        if (o.people) return People(session, o);
        if (o.rates) {
            if (!MakePilot(o.player)) {
                std::fputs(Usage(), stderr);
                return 2;
            }
            for (const StageRef& st : Stages(session, o))
                std::printf("%d %d %d\n", st.level, st.stage + 1, WinRate(session, st, o.player, o.triesSet ? o.tries : 100, o));
            return 0;
        }
        if (o.countLevels) {
            std::printf("%d\n", session.LevelCount());
            return 0;
        }
        auto pilot = MakePilot(o.player);
        if (!pilot) {
            std::fputs(Usage(), stderr);
            return 2;
        }
        if (auto* person = dynamic_cast<HumanPilot*>(pilot.get()); person && o.notes) person->SetNotes(stdout);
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
