/*
 * Flies one scripted run to its crash and checks that the separate parts of the report agree: the
 * ring count with the ring sounds and haptics, the outcome with the hero's state, the failure
 * event and the crash sound.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each element of the list must have `key`, since the elements are const and a missing key may not
// be read.
int Count(const json& list, const char* key, const std::string& value) {
    int n = 0;
    for (const auto& e : list) n += e[key] == value;
    return n;
}

// A scripted flight through the first stage that passes rings and then
// glides into the ground.
TEST(HeroFlightRun, PassesRingsThenCrashesAndReportsIt) {
    const std::string dataDir = TestEngine::MakeTempDir("updraft-flight");
    const std::string script = std::string(UPDRAFT_TEST_DATA) + "/flight_crash.txt";
    const GameRun r = RunGame({"--headless", "--data-dir", dataDir, "--seed", "3", "--seconds", "16", "--input", script,
                               "--report", "-"});
    // The folder goes before the first ASSERT, which would leave the test and the folder behind.
    // All that is checked later is already in `r`.
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = json::parse(r.out);

    EXPECT_GE(report["rings"].get<int>(), 3);
    EXPECT_EQ(report["rings_required"], 8);
    EXPECT_EQ(report["outcome"], "crashed");
    const json& hero = report["hero"];
    EXPECT_EQ(hero["state"], "ended");
    EXPECT_EQ(hero["envelope_ok"], true);
    EXPECT_GT(hero["max_speed"].get<double>(), 20.0);
    EXPECT_GT(hero["pos"][2].get<double>(), 50.0) << "it flew down the stage";

    const json& sounds = report["sounds"];
    EXPECT_EQ(Count(sounds, "name", "4pok"), 1);
    EXPECT_EQ(Count(sounds, "name", "ring"), report["rings"].get<int>());
    EXPECT_EQ(Count(report["events"], "name", "LEVEL_FAIL"), 1);
    // The crash sound comes last, after every ring.
    double lastRing = 0.0, crash = 0.0;
    // Each match overwrites the one before, so `lastRing` ends as the time of the last ring sound
    // in the list. The crash sound occurs once, as counted above.
    for (const auto& s : sounds) {
        if (s["name"] == "ring") lastRing = s["t"].get<double>();
        if (s["name"] == "4pok") crash = s["t"].get<double>();
    }
    EXPECT_GT(crash, lastRing);
    // A lower bound, not an equality: each ring gives a medium pulse, but other moments may give
    // one too.
    EXPECT_GE(Count(report["haptics"], "strength", "medium"), report["rings"].get<int>());
    EXPECT_GT(Count(report["haptics"], "strength", "light"), 0) << "the climbs pulse";
}

}  // namespace
