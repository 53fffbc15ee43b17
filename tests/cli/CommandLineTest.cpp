#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/DateText.h"
#include "platform/time/DeviceClock.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override { dataDir = TestEngine::MakeTempDir("updraft-cli"); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    json Report(const std::vector<std::string>& extra, const std::string& input = std::string()) {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--seed", "7", "--report", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        const GameRun r = RunGame(args, input);
        EXPECT_EQ(r.status, 0) << r.err;
        return json::parse(r.out);
    }
    std::string dataDir;
};

int CountEvents(const json& report, const std::string& name) {
    int n = 0;
    for (const auto& e : report["events"]) n += e["name"] == name;
    return n;
}

TEST_F(CommandLine, AHeadlessRunReportsTheStartOfLevelOne) {
    const json r = Report({"--seconds", "5"});
    EXPECT_EQ(r["frames"], 300);
    EXPECT_EQ(r["fixed_steps"], 250);
    EXPECT_NEAR(r["game_time"].get<double>(), 5.0, 1e-3);
    EXPECT_EQ(r["seed"], 7);
    EXPECT_EQ(r["level"], 1);
    EXPECT_EQ(r["level_index"], 0);
    EXPECT_EQ(r["stage"], 0);
    EXPECT_EQ(r["stage_count"], 3);
    EXPECT_EQ(r["outcome"], "waiting");
    EXPECT_EQ(CountEvents(r, "LEVEL_START"), 1);
    EXPECT_EQ(CountEvents(r, "level_start"), 1);
    for (const char* field : {"version", "wall_time", "scores", "gems", "rings", "events", "log"})
        EXPECT_TRUE(r.contains(field)) << field;
}

TEST_F(CommandLine, ASecondRunOnTheSameDataKeepsEveryStoredValue) {
    {
        std::ofstream prefs(dataDir + "/prefs.json");
        prefs << R"({"curr_level": 2, "level_Index": 3, "best_scores": 9, "num_coins": 40, "sfx_mute": 1})";
    }
    Report({"--frames", "10"});
    const json after1 = json::parse(std::ifstream(dataDir + "/prefs.json"));
    const json r2 = Report({"--frames", "10"});
    const json after2 = json::parse(std::ifstream(dataDir + "/prefs.json"));
    EXPECT_EQ(r2["level"], 2);
    EXPECT_EQ(r2["level_index"], 3);
    for (const char* key : {"curr_level", "level_Index", "best_scores", "num_coins", "sfx_mute"}) {
        EXPECT_EQ(after1[key], after2[key]) << key;
    }
    EXPECT_EQ(after2["best_scores"], 9);
    EXPECT_EQ(after2["num_coins"], 40);
    for (const auto& [key, value] : after1.items()) EXPECT_TRUE(after2.contains(key)) << key;
}

TEST_F(CommandLine, ALongHeadlessRunStoresNoTrustedTimeAheadOfTheWallClock) {
    // Ten simulated minutes take about a second: the stored time follows the second.
    const LocalDateTime before = DeviceClock::Current().LocalNow();
    const json r = Report({"--seconds", "600"});
    const LocalDateTime after = DeviceClock::Current().LocalNow();
    ASSERT_NEAR(r["game_time"].get<double>(), 600.0, 0.1);
    const json prefs = json::parse(std::ifstream(dataDir + "/prefs.json"));
    const auto stored = DateText::ParseDateTime(prefs["last_game_time"].get<std::string>());
    ASSERT_TRUE(stored) << prefs.dump();
    EXPECT_LE(stored->seconds, after.seconds);
    EXPECT_GE(stored->seconds, std::floor(before.seconds));
}

TEST_F(CommandLine, BadArgumentsGiveTheUsageAndStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames", "10", "--seconds", "2"},
        {"--dt", "0"},
        {"--frames", "many"},
        {"--input"},
        {"--max-fps", "-1"},
        {"--max-fps", "fast"},
    };
    for (const auto& args : cases) {
        const GameRun r = RunGame(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find("usage: updraft"), std::string::npos) << r.err;
    }
}

TEST_F(CommandLine, ABadInputScriptNamesItsLine) {
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--input", "-"}, "0.5 press\n1.0 jump\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("<stdin>:2"), std::string::npos) << r.err;
}

struct BrokenScene {
    const char* file;
    const char* node;   // expected in the message, or "" when the file as a whole is broken
    const char* field;
    const char* what;
};

class BrokenScenes : public CommandLine, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenScenes, StopTheLoadWithOneMessageAndStatusThree) {
    const BrokenScene& c = GetParam();
    const std::string file = std::string(UPDRAFT_TEST_DATA) + "/broken/" + c.file;
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--frames", "5", "--scene", file});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
    if (*c.node) {
        EXPECT_NE(r.err.find(std::string("node \"") + c.node + "\""), std::string::npos) << r.err;
    }
    if (*c.field) {
        EXPECT_NE(r.err.find(std::string("field \"") + c.field + "\""), std::string::npos) << r.err;
    }
    EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one message: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(BrokenScene{"not_json.json", "", "", "not valid JSON"},
                      BrokenScene{"unknown_component.json", "Levels/Stage1", "components[0].type", "unknown component \"Levle\""},
                      BrokenScene{"unknown_field.json", "Stage", "Level.m_finishPont", "unknown field"},
                      BrokenScene{"wrong_type.json", "Levels", "LevelManager.m_subLevels", "expected an integer"},
                      BrokenScene{"dangling_reference.json", "Stage/Gate", "Level.m_finishPoint",
                                  "reference \"Stage/Finish\" does not resolve"},
                      BrokenScene{"missing_prefab.json", "Stage/Finish", "prefab", "cannot open"},
                      BrokenScene{"unknown_layer.json", "Ground", "layer", "unknown layer"},
                      BrokenScene{"wrong_component_reference.json", "Game", "Game.m_levelManager",
                                  "has no component of the referenced type"},
                      BrokenScene{"skin_model_without_skin.json", "Skins", "SkinBase.m_skinItems",
                                  "_model: \"Hero\" has no Skin"}),
    [](const auto& param) {
        std::string n = param.param.file;
        return n.substr(0, n.find('.'));
    });

}  // namespace
