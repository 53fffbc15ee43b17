#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "platform/scene/Node.h"
#include "platform/services/EventRecorder.h"
#include "platform/services/ServiceSettings.h"
#include "skins/SkinBase.h"
#include "skins/SkinUnlockPanel.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace {

using Names = std::vector<std::string>;

// What the player does once the window's video button is pressed.
enum class Watch {
    ToTheEnd,     // waits for the reward, then closes the video
    ClosedEarly,  // closes it as soon as the close button shows
    NoneLoaded,   // the network has no video to give (fill rate 0)
};

// A window's rewarded button pressed with the ad network's own video (not a
// development build), and where the run is afterwards.
struct Case {
    const char* name;
    int stage;  // of level 1
    std::function<void(FlightBot&)> reach;
    const char* button;
    Watch watch;
    Names events;  // the reported events from the press on, as "channel name params"
    Names windows;
    int level, stageAfter;
    const char* outcome;
    int crystalsTimes;  // the stage's crystals credited this many times over (x the finish box)
    bool buttonAfter;   // the button is still offered
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void Crash(FlightBot& bot) {
    bot.Tap();
    for (int i = 0; i < 300 && std::string(Game::Instance()->Outcome()) != "crashed"; ++i) bot.Wait(0.1);
    bot.Wait(2.0);
}
// A stage ended with no ring passed opens the ring counter's continue.
void TooFewRings(FlightBot& bot) {
    UIProc::Instance()->ShowMainMenu(false);
    UIProc::Instance()->ShowRingCounter(0, RingCounter::GetRingsCount(), 0.5f);
    bot.Wait(1.5);
}
void Win(FlightBot& bot) {
    bot.FlyStage(90);
    bot.Wait(4.0);
}

// The skin panel's own video buttons, offered again on the dearest skin
// with `paid` of it paid, after its get has paid the run's crystals in: the
// x2, or the unlock once two more rewards would pay it.
const std::string kPanel = "UI/GameWin/Panel/Card/SkinUnlockPanel";
void WinAndGetSkin(FlightBot& bot, bool nearly) {
    Win(bot);
    SkinBase& skins = SkinBase::Instance();
    Stats::Instance().SetParam(SkinBase::kUnlockedKey, skins.GetNumItems() - 2);
    const int price = skins.GetItemPriceFull(skins.GetLastClosed());
    const int reward = Stats::Instance().gems() * Game::Instance()->m_gemMultiplyPrize;
    Stats::Instance().SetParam(SkinBase::kCoinsKey, nearly ? price - 2 * reward : 0);
    Engine::Get().GetScene().FindByPath(kPanel)->GetComponent<SkinUnlockPanel>()->ShowOffer(true);
    bot.Click(kPanel + "/GetSkin");
    bot.Wait(0.5);
}
void WinAndGetSkinX2(FlightBot& bot) { WinAndGetSkin(bot, false); }
void WinNearlyPaidAndGetSkin(FlightBot& bot) { WinAndGetSkin(bot, true); }

const char* const kGameOverContinue = "UI/GameOver/Panel/Card/Continue";
const char* const kRingContinue = "UI/RingCounter/Panel/Card/ContinuePanel/Continue";
const char* const kX2 = "UI/GameWin/Panel/Card/MultiplyPanel/X2";

class RewardedWindows : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { ServiceSettings::Reset(); }
    Names Windows() const {
        Names names;
        for (Window* w : UIProc::Instance()->VisibleWindows()) names.push_back(w->GetNode()->Name());
        return names;
    }
    bool Shows(const std::string& path) {
        const Node* n = t.scene().FindByPath(path);
        return n && n->ActiveInHierarchy();
    }
    Names EventsFrom(size_t first) const {
        Names out;
        const auto& all = EventRecorder::Reported();
        for (size_t i = first; i < all.size(); ++i)
            out.push_back(all[i].channel + " " + all[i].name + (all[i].params.is_null() ? "" : " " + all[i].params.dump()));
        return out;
    }

    TestEngine t;
};

TEST_P(RewardedWindows, TheVideoRewardsOnceWhenWatchedAndChangesNothingElse) {
    const Case& c = GetParam();
    ServiceSettings s;
    if (c.watch == Watch::NoneLoaded) s.adNetwork.fillRate = 0.0f;
    ServiceSettings::Set(s);
    // The win window offers its own x2 once no skin is left to unlock.
    if (std::string(c.button) == kX2) Stats::Instance().SetParam(SkinBase::kUnlockedKey, 6);
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    ASSERT_EQ(LevelManager::Instance()->StartAt(1, c.stage), "");
    FlightBot bot(t);
    bot.Wait(3.5);  // the ad network starts and loads its first video
    c.reach(bot);
    ASSERT_TRUE(Shows(c.button)) << c.button;
    Stats& stats = Stats::Instance();
    const int crystals = stats.gems();
    const int before = stats.allGems();
    const int prize = Game::Instance()->m_gemMultiplyPrize;  // the box's, gone with the next run
    const size_t first = EventRecorder::Reported().size();

    bot.Click(c.button);
    if (c.watch != Watch::NoneLoaded) {
        ASSERT_TRUE(Shows("RewardedVideo")) << "the video plays over the window";
        bot.Wait(c.watch == Watch::ToTheEnd ? 8.5 : 3.2);
        ASSERT_TRUE(Shows("RewardedVideo/Close"));
        bot.Click("RewardedVideo/Close");
        EXPECT_FALSE(Shows("RewardedVideo"));
    }
    bot.Wait(0.5);

    EXPECT_EQ(EventsFrom(first), c.events);
    EXPECT_EQ(Windows(), c.windows);
    EXPECT_EQ(stats.level(), c.level);
    EXPECT_EQ(LevelManager::Instance()->m_SubLevelIndex, c.stageAfter);
    EXPECT_STREQ(Game::Instance()->Outcome(), c.outcome);
    EXPECT_EQ(stats.allGems(), before + crystals * c.crystalsTimes * prize);
    EXPECT_EQ(stats.GetParamInt("ad_impr_rewarded", 0), c.watch == Watch::ToTheEnd ? 1 : 0);
    EXPECT_EQ(Shows(c.button), c.buttonAfter);
}

const char* const kImpression = R"(analytics AdImpression {"ad_type":"rewarded","counter":1,"day":0})";
const char* const kContinueOk = R"(analytics REWARDED_OK_CONTINUE {"level":1,"day":0})";
const char* const kWatchContinue = R"(tracker video_ads_watch {"ad_type":"rewarded","placement":"continue"})";

INSTANTIATE_TEST_SUITE_P(
    Shipped, RewardedWindows,
    ::testing::Values(
        Case{"game_over_continue_watched", 1, Crash, kGameOverContinue, Watch::ToTheEnd,
             {kImpression, kContinueOk, kWatchContinue,
              R"(analytics LEVEL_START {"level":1,"stage":1,"index":1,"day":0})",
              R"(tracker level_start {"level":1})"},
             {}, 1, 1, "waiting", 0, false},
        Case{"game_over_continue_closed_early", 1, Crash, kGameOverContinue, Watch::ClosedEarly, {},
             {"GameOver"}, 1, 1, "crashed", 0, false},
        Case{"ring_counter_continue_watched", 0, TooFewRings, kRingContinue, Watch::ToTheEnd,
             {kImpression, kContinueOk, kWatchContinue,
              R"(analytics LEVEL_START {"level":1,"stage":1,"index":1,"day":0})",
              R"(tracker level_start {"level":1})"},
             {"MainMenu"}, 1, 1, "waiting", 0, false},
        Case{"ring_counter_continue_without_a_video", 0, TooFewRings, kRingContinue, Watch::NoneLoaded,
             {R"(analytics NO_REWARDED {"day":0,"level":1})"}, {"RingCounter", "Message"}, 1, 0,
             "waiting", 0, true},
        Case{"x2_watched", 2, Win, kX2, Watch::ToTheEnd,
             {kImpression, "analytics REWARDED_X2_OK",
              R"(tracker video_ads_watch {"ad_type":"rewarded","placement":"jewels_x2"})",
              R"(analytics LEVEL_START {"level":2,"stage":0,"index":3,"day":0})",
              R"(tracker level_start {"level":2})"},
             {"MainMenu"}, 2, 0, "waiting", 2, false},
        Case{"x2_closed_early", 2, Win, kX2, Watch::ClosedEarly, {}, {"GameWin"}, 1, 2, "won", 0, true},
        Case{"x2_without_a_video", 2, Win, kX2, Watch::NoneLoaded, {"analytics NO_REWARDED"},
             {"GameWin", "Message"}, 1, 2, "won", 0, true},
        // They used to say nothing, as if the button were dead.
        Case{"skin_x2_without_a_video", 2, WinAndGetSkinX2, "UI/GameWin/Panel/Card/SkinUnlockPanel/GetSkinX2",
             Watch::NoneLoaded, {R"(analytics NO_REWARDED {"day":0,"level":1})"},
             {"GameWin", "SkinUnlockPanel", "Message"}, 1, 2, "won", 0, true},
        Case{"skin_unlock_without_a_video", 2, WinNearlyPaidAndGetSkin,
             "UI/GameWin/Panel/Card/SkinUnlockPanel/UnlockSkinX2", Watch::NoneLoaded,
             {R"(analytics NO_REWARDED {"day":0,"level":1})"}, {"GameWin", "SkinUnlockPanel", "Message"}, 1, 2, "won", 0,
             true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
