#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "platform/scene/Node.h"
#include "support/FlightBot.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Names = std::vector<std::string>;

Names Windows() {
    Names names;
    for (Window* w : UIProc::Instance()->VisibleWindows()) names.push_back(w->GetNode()->Name());
    return names;
}

// What a report says at one moment of a run, and the same read in-process.
struct Where {
    Names windows;
    int level, stage;
};

Where Now() { return {Windows(), Stats::Instance().level(), LevelManager::Instance()->m_SubLevelIndex}; }

void ExpectAt(const Where& got, const Where& want, const std::string& what) {
    EXPECT_EQ(got.windows, want.windows) << what;
    EXPECT_EQ(got.level, want.level) << what;
    EXPECT_EQ(got.stage, want.stage) << what;
}

// The game binary replays the bot's clicks and touches headless, frame for
// frame; its report must end where the bot ended.
void ExpectReplayEndsAt(const std::string& script, double seconds, const Where& want, bool dev) {
    const std::string dir = TestEngine::MakeTempDir("updraft-play");
    std::ofstream(dir + "/input.txt") << script;
    std::vector<std::string> args = {"--headless", "--seed", "1", "--data-dir", dir + "/data",
                                     "--input", dir + "/input.txt", "--seconds", std::to_string(seconds), "--report", "-"};
    if (dev) args.push_back("--dev");
    const GameRun r = RunGame(args);
    fs::remove_all(dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = json::parse(r.out);
    ExpectAt({report["windows"].get<Names>(), report["level"].get<int>(), report["stage"].get<int>()}, want,
             "the replay's report");
}

class PlayShipped : public ::testing::Test {
protected:
    void Start(bool dev) {
        t.engine().GetClock().SetDevelopmentBuild(dev);
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        bot = std::make_unique<FlightBot>(t);
        bot->Wait(1.0);
        ExpectAt(Now(), {{"MainMenu"}, 1, 0}, "at the start");
    }
    std::string Outcome() const { return Game::Instance()->Outcome(); }

    TestEngine t;
    std::unique_ptr<FlightBot> bot;
};

// A development build, so that a stage flown with too few rings goes on by
// the continue (its video is always there) as a stage with enough goes on by
// next: the run goes through either way the stages are laid out.
TEST_F(PlayShipped, AWholeLevelThroughClicksFromTheMenuToTheNextLevel) {
    Start(true);
    for (int stage : {0, 1}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        bot->FlyStage(90);
        ASSERT_EQ(Outcome(), "stage_finished");
        bot->Wait(2.0);  // the rings count up
        ExpectAt(Now(), {{"RingCounter"}, 1, stage}, "the ring counter");
        const bool enough = Stats::Instance().rings() >= RingCounter::GetRingsCount();
        EXPECT_EQ(t.scene().FindByPath("UI/RingCounter/Panel/Card/NextPanel")->ActiveInHierarchy(), enough);
        EXPECT_EQ(t.scene().FindByPath("UI/RingCounter/Panel/Card/ContinuePanel")->ActiveInHierarchy(), !enough);
        bot->Click(enough ? "UI/RingCounter/Panel/Card/NextPanel/Next" : "UI/RingCounter/Panel/Card/ContinuePanel/Continue");
        ExpectAt(Now(), {{"MainMenu"}, 1, stage + 1}, enough ? "after next" : "after a continue");
    }
    bot->FlyStage(90);  // the parachute down onto a box
    ASSERT_EQ(Outcome(), "won");
    bot->Wait(4.0);
    ExpectAt(Now(), {{"GameWin", "SkinUnlockPanel"}, 1, 2}, "the win window with the next skin");
    const int crystals = Stats::Instance().gems();
    const int before = Stats::Instance().allGems();
    const int prize = Game::Instance()->m_gemMultiplyPrize;  // the box's, gone with the next run
    // The crystals go into the skin; then out by tap to continue or no thanks, whichever shows.
    const std::string panel = "UI/GameWin/Panel/Card/SkinUnlockPanel/";
    bot->Click(panel + "GetSkin");
    bot->Wait(2.5);
    EXPECT_GT(Stats::Instance().GetParamInt("skin_item_coins", 0) + Stats::Instance().GetParamInt("skin_item_unlocked", 0), 0);
    const bool tap = t.scene().FindByPath(panel + "TapToNext")->ActiveInHierarchy();
    bot->Click(panel + (tap ? "TapToNext" : "NoThanks"));
    EXPECT_EQ(Stats::Instance().allGems(), before + crystals * prize);
    bot->Wait(0.5);
    const Where end = Now();
    ExpectAt(end, {{"MainMenu"}, 2, 0}, "the next level");
    ExpectReplayEndsAt(bot->Script(), bot->Now(), end, true);
}

// A crash on the second stage offers a continue (a development build has
// the video); no thanks goes back to the first stage, and a crash there
// offers only a restart, which keeps the stage.
TEST_F(PlayShipped, ACrashRefusedContinueAndRestart) {
    Start(true);
    bot->FlyStage(90);
    ASSERT_EQ(Outcome(), "stage_finished");
    bot->Wait(2.0);
    bot->Click("UI/RingCounter/Panel/Card/NextPanel/Next");
    ASSERT_EQ(LevelManager::Instance()->m_SubLevelIndex, 1);
    auto crash = [&] {
        bot->Tap();
        for (int i = 0; i < 300 && Outcome() != "crashed"; ++i) bot->Wait(0.1);
        ASSERT_EQ(Outcome(), "crashed");
        bot->Wait(2.0);  // no thanks shows after 1.4 s
    };
    crash();
    ExpectAt(Now(), {{"GameOver"}, 1, 1}, "game over on stage 1");
    EXPECT_TRUE(t.scene().FindByPath("UI/GameOver/Panel/Card/Continue")->ActiveInHierarchy());
    bot->Click("UI/GameOver/Panel/Card/NoThanks");
    ExpectAt(Now(), {{"MainMenu"}, 1, 0}, "continue refused");
    crash();
    ExpectAt(Now(), {{"GameOver"}, 1, 0}, "game over on stage 0");
    EXPECT_FALSE(t.scene().FindByPath("UI/GameOver/Panel/Card/Continue")->ActiveInHierarchy());
    bot->Click("UI/GameOver/Panel/Card/Restart");
    bot->Wait(0.5);
    const Where end = Now();
    ExpectAt(end, {{"MainMenu"}, 1, 0}, "restart");
    ExpectReplayEndsAt(bot->Script(), bot->Now(), end, true);
}

}  // namespace
