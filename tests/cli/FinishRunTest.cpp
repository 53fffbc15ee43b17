#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string Data = UPDRAFT_TEST_DATA;

// A headless run of `seconds` on a data folder whose saved progress is at
// `level` (levels of one stage each in the test scene, or the shipped scene).
json RunAt(const std::string& scene, int level, const std::string& script, double seconds) {
    const std::string dataDir = TestEngine::MakeTempDir("updraft-finish");
    std::ofstream(dataDir + "/prefs.json") << json{{"curr_level", level}, {"level_Index", level - 1}}.dump();
    std::vector<std::string> args = {"--headless", "--dt", "0.02", "--seed", "1", "--data-dir", dataDir, "--input", script,
                                     "--seconds", std::to_string(seconds), "--report", "-"};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    const GameRun r = RunGame(args);
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? json::parse(r.out) : json::object();
}

double EventTime(const json& report, const std::string& name) {
    for (const auto& e : report["events"])
        if (e["name"] == name) return e["t"].get<double>();
    return -1.0;
}

TEST(FinishRun, AScriptedLandingOnTheLevelsLastStageWinsWithItsBoxsMultiplier) {
    const json r = RunAt(Data + "/finish/one_stage_levels.json", 3, Data + "/finish/land_stage3.txt", 48);
    ASSERT_TRUE(r.contains("outcome"));
    EXPECT_EQ(r["level_index"], 2);
    EXPECT_EQ(r["outcome"], "won");
    EXPECT_EQ(r["multiplier"], 3) << "it comes to rest on the x3 box short of the centre";
    const double complete = EventTime(r, "LEVEL_COMPL");
    ASSERT_GT(complete, 0.0);
    bool win = false;
    for (const auto& e : r["events"])
        if (e["name"] == "level_finish") {
            EXPECT_GT(e["t"].get<double>(), complete);
            EXPECT_EQ(e["params"]["result"], "win");
            win = true;
        }
    EXPECT_TRUE(win);
    EXPECT_LT(EventTime(r, "LEVEL_FAIL"), 0.0);
}

// A steady pumping rhythm, the way a player new to the game taps: whatever
// it meets, the run must end, on the first stage and on a last stage.
TEST(FinishRun, APumpingRhythmAlwaysEndsTheRun) {
    std::string pump;
    for (double t = 1.0; t < 120.0; t += 2.0) pump += std::to_string(t) + " press\n" + std::to_string(t + 0.7) + " release\n";
    const std::string dir = TestEngine::MakeTempDir("updraft-pump");
    const std::string script = dir + "/pump.txt";
    std::ofstream(script) << pump;
    for (const auto& [scene, level] : {std::pair<std::string, int>{"", 1}, {Data + "/finish/one_stage_levels.json", 3}}) {
        const json r = RunAt(scene, level, script, 120);
        SCOPED_TRACE(scene.empty() ? "the default start" : "a last stage");
        ASSERT_TRUE(r.contains("outcome"));
        EXPECT_NE(r["outcome"], "flying");
        EXPECT_NE(r["outcome"], "landing");
        EXPECT_EQ(r["multiplier"].is_number_integer(), true);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
