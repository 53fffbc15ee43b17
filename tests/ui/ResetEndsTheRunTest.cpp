#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RunHud.h"
#include "hero/Hero.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/ui/TextLabel.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace {

// Back pressed at a moment of a run on level 1's last stage, when a call of
// that run is still due. The run is left for the main menu over a fresh one,
// and nothing of the old run comes after: no window, no count on the HUD,
// no push on the waiting hero.
struct Case {
    const char* name;
    std::function<void(FlightBot&)> until;  // brings the run to that moment
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The shower is over and the win window is due in 1.55 s: a Back here used
// to leave the window to open over the fresh run ("GET 0"), and going on gave
// the level away with the landing's crystals never credited.
void BetweenTheShowerAndTheWinWindow(FlightBot& bot) {
    bot.FlyStage(90);
    ASSERT_STREQ(Game::Instance()->Outcome(), "won");
    for (int i = 0; i < 400 && !UIProc::Instance()->IsInvoking("ShowWinWithDelay"); ++i) bot.Wait(0.02);
    ASSERT_TRUE(UIProc::Instance()->IsInvoking("ShowWinWithDelay"));
}
// A second later the HUD counts the crystals up to what the box pays, and
// the window is still due.
void WhileTheHudCountsTheCrystals(FlightBot& bot) {
    BetweenTheShowerAndTheWinWindow(bot);
    bot.Wait(1.2);
}
// In the jump's wind-up: its push (0.35 s), the climb (0.7 s) and the dive
// (2 s) are still to come, and used to reach the hero waiting in the fresh run.
void InTheJumpsWindUp(FlightBot& bot) {
    bot.Tap();
    bot.Wait(0.1);
}

class ResetEndsTheRun : public ::testing::TestWithParam<Case> {
protected:
    std::vector<std::string> Windows() const {
        std::vector<std::string> names;
        for (Window* w : UIProc::Instance()->VisibleWindows()) names.push_back(w->GetNode()->Name());
        return names;
    }
    TestEngine t;
};

TEST_P(ResetEndsTheRun, NoCallOfTheOldRunReachesTheFreshOne) {
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    ASSERT_EQ(LevelManager::Instance()->StartAt(1, 2), "");
    FlightBot bot(t);
    bot.Wait(1.0);
    Stats& stats = Stats::Instance();
    const int crystals = stats.allGems();
    GetParam().until(bot);
    if (HasFatalFailure()) return;

    t.engine().GetInput().Back();
    const Hero& hero = *Hero::FromGame();
    const glm::vec3 start = hero.HeroPosition();
    bot.Wait(3.0);

    EXPECT_EQ(Windows(), std::vector<std::string>{"MainMenu"});
    EXPECT_STREQ(Game::Instance()->Outcome(), "waiting");
    EXPECT_EQ(stats.level(), 1);
    EXPECT_EQ(LevelManager::Instance()->m_SubLevelIndex, 2) << "the level is not given away";
    EXPECT_EQ(stats.allGems(), crystals);
    EXPECT_EQ(hero.HeroPosition(), start) << "the waiting hero stays where the fresh run put it";
    EXPECT_EQ(hero.GetNode()->GetComponent<RigidBody>()->Velocity(), glm::vec3(0.0f));
    const Node* count = UIProc::Instance()->GameHud()->GemCount();
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<TextLabel>()->text(), "0") << "the HUD shows the fresh run's crystals";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ResetEndsTheRun,
                         ::testing::Values(Case{"between_the_shower_and_the_win_window", BetweenTheShowerAndTheWinWindow},
                                           Case{"while_the_hud_counts_the_crystals", WhileTheHudCountsTheCrystals},
                                           Case{"in_the_jumps_wind_up", InTheJumpsWindUp}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
