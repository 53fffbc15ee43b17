/*
 * Plays a rewarded video twice, first in this process and then in the game binary under Xvfb. The
 * bot's run yields a script and a length in seconds, which are all that pass from the first half
 * to the second. Both halves must begin alike, with the same stage, screen size and count of
 * unlocked skins, or the script would not fit the game it is replayed in. The checks then read the
 * binary's report: where it ended, the order of its ad log and how often each event was sent.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/Stats.h"
#include "game/LevelManager.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "skins/SkinBase.h"
#include "support/FlightBot.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The last stage of level 1 flown to the win window, its x2 pressed, the ad
// network's video watched until it can be closed and closed: the bot plays it
// in-process, and the game replays the bot's script in a window.
TEST(WindowedRewardedVideo, TheX2VideoPlaysInTheWindowAndTheNextLevelFollowsWithTheRewardOnce) {
    if (!HaveXvfb()) {
        if (ToolsExpected()) FAIL() << "xvfb-run is missing although scripts/setup installs xvfb";
        GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): the video is not played";
    }
    // The same size as the --width and --height passed to the game below.
    Screen::SetSize(640, 360);
    std::string script;
    double seconds = 0.0;
    {
        TestEngine t;
        // The win window offers its own x2 once no skin is left to unlock.
        Stats::Instance().SetParam(SkinBase::kUnlockedKey, 6);
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        ASSERT_EQ(LevelManager::Instance()->StartAt(1, 2), "");
        FlightBot bot(t);
        bot.Wait(3.5);  // the ad network starts and loads a video
        bot.FlyStage(90);
        bot.Wait(4.0);
        bot.Click("UI/GameWin/Panel/Card/MultiplyPanel/X2");
        Node* video = t.scene().FindByPath("RewardedVideo");
        ASSERT_TRUE(video && video->ActiveInHierarchy()) << "no video over the win window";
        // Waits at most 100 steps of 0.1 s for the note and asserts nothing itself; the reward
        // line in the replay's log is what proves the video was watched long enough.
        for (int i = 0; i < 100 && !t.scene().FindByPath("RewardedVideo/RewardNote")->ActiveInHierarchy(); ++i)
            bot.Wait(0.1);
        bot.Click("RewardedVideo/Close");
        bot.Wait(1.0);
        script = bot.Script();
        // Taken after the last wait, so the replay runs as long as the bot did and has time to
        // reach the next level.
        seconds = bot.Now();
    }
    Screen::SetSize(1280, 720);

    const std::string dir = TestEngine::MakeTempDir("updraft-video");
    std::ofstream(dir + "/input.txt") << script;
    fs::create_directories(dir + "/data");
    // Gives the game the same unlocked count as SetParam gave the bot, so its win window offers
    // the x2 as well.
    std::ofstream(dir + "/data/prefs.json") << "{\"" << SkinBase::kUnlockedKey << "\": 6}\n";
    // The fixed step is a sixtieth of a second.
    const std::string cmd = WindowedGameCommand(
        "--seed 1 --dt 0.016666668 --max-fps 0 --level 1 --stage 2 --input '" + dir + "/input.txt' --seconds " +
            std::to_string(seconds) + " --width 640 --height 360 --data-dir '" + dir + "/data' --report '" + dir +
            "/report.json'",
        dir + "/stderr.txt");
    const int status = std::system(cmd.c_str());
    // The report is read into memory before the folder goes, and the status is asserted only
    // afterwards, so a failed run leaves no folder behind.
    std::ifstream in(dir + "/report.json");
    std::stringstream text;
    text << in.rdbuf();
    fs::remove_all(dir);
    ASSERT_EQ(status, 0) << cmd;
    const json report = json::parse(text.str());

    EXPECT_EQ(report["windows"], json::array({"MainMenu"}));
    EXPECT_EQ(report["level"], 2);
    EXPECT_EQ(report["stage"], 0);
    std::vector<std::string> log;  // the ad unit's masked id as "ID"
    for (const std::string line : report["log"])
        if (line.rfind("REW", 0) == 0 || line.rfind("AD ", 0) == 0)
            log.push_back(std::regex_replace(line, std::regex(R"(\*{4}\w+)"), "ID"));
    // The whole list is compared, so a second reward, a missing close or a changed order fails.
    EXPECT_EQ(log, (std::vector<std::string>{"REW Loaded ID", "REW SHOWN ID", "AD SHOWN: True",
                                             "REW ID > Reward(label: crystals, amount: 1)", "REW Closed ID",
                                             "AD HIDDEN: True"}))
        << "the video was shown, earned its reward and was closed";
    int x2 = 0, impressions = 0, watched = 0;
    for (const auto& e : report["events"]) {
        x2 += e["name"] == "REWARDED_X2_OK";
        impressions += e["name"] == "AdImpression";
        // The placement is looked up only when the name matches, as other events need not have
        // that parameter.
        watched += e["name"] == "video_ads_watch" && e["params"]["placement"] == "jewels_x2";
    }
    EXPECT_EQ(x2, 1);
    EXPECT_EQ(impressions, 1);
    EXPECT_EQ(watched, 1);
}

}  // namespace
