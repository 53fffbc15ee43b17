// --save-replay and --replay through the game binary: a scripted run
// recorded and replayed headless ends the same, leaves the save as it was,
// and a replay that is damaged or made for another game is refused.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Digest.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Binary mode keeps the bytes as they are on disk, which the comparisons of saves and the checksum
// edits depend on.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The replay with one line changed and its checksum made right again.
std::string Resealed(const std::string& text, const std::string& from, const std::string& to) {
    // The checksum covers the text before its own line, so the body is cut there, edited and
    // hashed again. The file then passes the checksum and is refused for the edited field itself.
    // The text in from must occur in the body: replace throws on npos.
    std::string body = text.substr(0, text.rfind("checksum "));
    body.replace(body.find(from), from.size(), to);
    return body + "checksum " + Digest::Hex(Digest::Fnv64(body)) + "\n";
}

// Each test gets a fresh folder. Record and Replay share its data subfolder, so a replay that
// wrote to the save would show up against a copy read before it.
class ReplayCommandLine : public ::testing::Test {
protected:
    void SetUp() override { dir = TestEngine::MakeTempDir("updraft-replay"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
    // Records a headless run of `script` into run.replay; its report.
    json Record(const std::string& script, const std::string& seconds) {
        // The report goes to stdout, which is why r.out is parsed. The status is checked with
        // EXPECT because a fatal assertion returns void and cannot stand in a function that
        // returns json.
        const GameRun r = RunGame({"--headless", "--seed", "11", "--data-dir", dir + "/data", "--input", Write("script.txt", script),
                                   "--seconds", seconds, "--save-replay", dir + "/run.replay", "--report", "-"});
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(r.out);
    }
    // No seed is passed here, so the run's seed has to come from the replay file. The extra
    // arguments go last and let a test combine --replay with other options.
    GameRun Replay(const std::string& file, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir + "/data", "--replay", file, "--report", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGame(args);
    }
    std::string dir;
};

}  // namespace

TEST_F(ReplayCommandLine, ARecordedRunPlaysToTheSameEndAndLeavesTheSaveAsItWas) {
    const std::string firstStage = Slurp(fs::path(TestEngine::AssetsDir()).parent_path().string() + "/tests/web/first_stage.txt");
    const struct {
        const char* name;
        std::string script;
        const char* seconds;
    } runs[] = {{"the first stage flown", firstStage, "23"}, {"a jump into the ground", "1.0 press\n1.1 release\n", "9"}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const json recorded = Record(run.script, run.seconds);
        // Read after the recording, which may change the save, and before the replay, which must
        // not.
        const std::string save = Slurp(dir + "/data/prefs.json");
        const std::string events = Slurp(dir + "/data/events.jsonl");
        const GameRun r = Replay(dir + "/run.replay");
        ASSERT_EQ(r.status, 0) << r.err;
        const json played = json::parse(r.out);
        for (const char* field : {"outcome", "rings", "gems", "multiplier", "level", "stage"})
            EXPECT_EQ(played[field], recorded[field]) << field;
        // Position and velocity must match exactly, with no tolerance, so a small drift in the
        // simulation shows even when the outcome and the counts agree.
        EXPECT_EQ(played["hero"]["pos"], recorded["hero"]["pos"]);
        EXPECT_EQ(played["hero"]["vel"], recorded["hero"]["vel"]);
        EXPECT_EQ(played["replay"]["played"], played["replay"]["recorded"]);
        EXPECT_TRUE(played["replay"]["done"].get<bool>());
        EXPECT_EQ(Slurp(dir + "/data/prefs.json"), save) << "a replay changes nothing of the save";
        EXPECT_EQ(Slurp(dir + "/data/events.jsonl"), events) << "nor sends analytics";
    }
    // Record writes to the same path each time, so after the loop the file holds the second run,
    // the jump.
    EXPECT_LT(fs::file_size(dir + "/run.replay"), 400u) << "the jump's replay is a few lines";
}

TEST_F(ReplayCommandLine, AReplayThatDoesNotLoadIsStatusThreeAndSaysWhy) {
    Record("1.0 press\n1.1 release\n", "4");
    const std::string good = Slurp(dir + "/run.replay");
    // The edited cases below search for pieces of this text, so its layout is checked before any
    // of them is built.
    ASSERT_NE(good.find("level 1\nstage 0\n"), std::string::npos) << good;
    // 10 << 20 is 10,485,760 bytes, far above the 65,536 named in the expected message.
    const std::string noise(10 << 20, 'x');
    // The first case keeps the old checksum, so the edit itself is caught. The next three are
    // resealed and must be refused for their content: "stages " becomes "stages 0", which puts a
    // digit in front of the recorded value, and stage 0 becomes stage 7.
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"a changed byte", std::string(good).replace(good.find("seed 11"), 7, "seed 12"), "checksum does not match"},
        {"another version", Resealed(good, "game " UPDRAFT_VERSION, "game 9.9.9"), "recorded by version 9.9.9"},
        {"another stage set", Resealed(good, "stages ", "stages 0"), "another set of stages"},
        {"a stage that does not exist", Resealed(good, "stage 0\n", "stage 7\n"), "level 1 has no stage 7"},
        {"10 MB of noise", noise, "longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun r = Replay(Write("bad.replay", c.text));
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.err.find("does not load"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "no run, no report";
    }
    const GameRun missing = Replay(dir + "/none.replay");
    EXPECT_EQ(missing.status, 3) << missing.err;
    // The replay is a good one here, so status 2 is about the combination: a replay cannot be
    // joined with an input script or a chosen level and stage. Status 3 stands for a file that
    // does not load, and 4 below for nothing to save.
    EXPECT_EQ(Replay(dir + "/run.replay", {"--input", Write("s.txt", "1 press\n")}).status, 2);
    EXPECT_EQ(Replay(dir + "/run.replay", {"--level", "1", "--stage", "0"}).status, 2);
    // A session in which the hero never flew has no run to write.
    const GameRun idle = RunGame({"--headless", "--data-dir", dir + "/data", "--seconds", "1", "--save-replay", dir + "/idle.replay"});
    EXPECT_EQ(idle.status, 4);
    EXPECT_NE(idle.err.find("no run was flown"), std::string::npos) << idle.err;
    EXPECT_FALSE(fs::exists(dir + "/idle.replay"));
}

// A finished stage leaves its best run and ghost; flown again, the ghost flies
// beside the hero and the run is the same as with ghosts switched off.
TEST_F(ReplayCommandLine, AGhostFliesBesideTheRunAndChangesNothingOfIt) {
    const std::string firstStage = Slurp(fs::path(TestEngine::AssetsDir()).parent_path().string() + "/tests/web/first_stage.txt");
    Record(firstStage, "23");
    ASSERT_TRUE(fs::exists(dir + "/data/best-runs/Stage1.replay"));
    ASSERT_TRUE(fs::exists(dir + "/data/best-runs/Stage1.ghost"));
    // These presses differ from the recorded first stage, so the hero leaves the path of the best
    // run and the ghost can be told from him.
    const std::string script = Write("again.txt", "1.3 press\n1.4 release\n2.5 press\n2.6 release\n4.0 press\n5.3 release\n");
    auto fly = [&](const std::string& data) {
        const GameRun r = RunGame({"--headless", "--seed", "11", "--data-dir", data, "--input", script, "--seconds", "6", "--report", "-"});
        EXPECT_EQ(r.status, 0) << r.err;
        json report = json::parse(r.out);
        // Copied out before the loop erases it from the report. The ghost is judged on its own,
        // and what is left can be compared whole between the two flights.
        const json ghost = report["ghost"];
        for (const char* varies : {"wall_time", "frame_ms", "ghost"}) report.erase(varies);
        // The trusted clock's line tells the real time the game took to start.
        json& log = report["log"];
        // rfind with position 0 matches only at the start of the line.
        log.erase(std::remove_if(log.begin(), log.end(), [](const json& l) { return l.get<std::string>().rfind("Anti CHEAT", 0) == 0; }),
                  log.end());
        return std::make_pair(report, ghost);
    };
    // The copy is made before either flight, so both start from the same save and best runs,
    // whatever the first flight writes into its own folder.
    fs::copy(dir + "/data", dir + "/off", fs::copy_options::recursive);
    // The copy may carry the first folder's lock file, which does not belong to the second game.
    fs::remove(dir + "/off/prefs.json.lock");
    {
        // The settings' switch, as the player leaves it.
        std::string save = Slurp(dir + "/off/prefs.json");
        // The new entry goes right after the opening brace and ends in a comma, so the save must
        // already hold at least one other entry to stay valid JSON.
        save.insert(save.find('{') + 1, "\n\t\"ghost_off\": 1,");
        std::ofstream(dir + "/off/prefs.json", std::ios::trunc) << save;
    }
    const auto [with, ghost] = fly(dir + "/data");
    const auto [without, none] = fly(dir + "/off");
    ASSERT_TRUE(ghost.is_object()) << "no ghost flew";
    EXPECT_NE(ghost["pos"], with["hero"]["pos"]) << "the ghost flies the best run, not this one";
    EXPECT_TRUE(none.is_null());
    // Compares all that is left of the reports, log included, so any effect of the ghost on a
    // reported value fails here.
    EXPECT_EQ(with, without);
}
