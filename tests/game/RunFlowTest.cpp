#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/ContinueCountdown.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RunFlow.h"
#include "platform/services/EventRecorder.h"
#include "support/FakeRunUi.h"
#include "support/TestEngine.h"

namespace {

// Records what the game and its flow ask of the windows.
class RecordingUi : public FakeRunUi {
public:
    std::vector<bool> gameOvers;  // whether each offered a continue
    int menusShown = 0;
    int noVideos = 0;
    std::vector<RunWindow> hidden;

    // Requests to hide the menu are not counted, so the number is how often it was brought up.
    void ShowMainMenu(bool show) override { menusShown += show ? 1 : 0; }
    void ShowGameOver(bool canContinue, int) override { gameOvers.push_back(canContinue); }
    void HideWindow(RunWindow w) override { hidden.push_back(w); }
    void NoVideo() override { ++noVideos; }
};

// The main scene started at a stage of level 1, with the recording UI in
// place of the real one and a run's counters filled in.
class Flow : public ::testing::Test {
protected:
    // Tests call this once per case on the same engine, and each call loads the scene again, so
    // the pointers below are fetched anew and must not be kept from an earlier case. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void Start(int stage, bool dev = false) {
        t.engine().GetClock().SetDevelopmentBuild(dev);
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        lm = LevelManager::Instance();
        ASSERT_EQ(lm->StartAt(1, stage), "");
        t.Frames(1);
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
        Node* node = t.scene().CreateNode("RecordingUi");
        ui = node->AddComponent<RecordingUi>();
        // The one recorder fills both parts, so calls through either end up in the same lists.
        game->m_ui = Ref<RunScreens>::FromParts(ui, ui);
        Stats& s = Stats::Instance();
        // Counters start above zero so that a reset to 0, or the lack of one, can be seen.
        s.scores(120);
        s.gems(7);
        s.rings(5);
    }
    // Counts over all events reported so far, so a test compares the number before and after its
    // step.
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : EventRecorder::Reported()) n += e.name == event;
        return n;
    }

    TestEngine t;
    LevelManager* lm = nullptr;
    Game* game = nullptr;
    RecordingUi* ui = nullptr;
};

TEST_F(Flow, ACrashOffersAContinueFromTheSecondStageOn) {
    for (int stage : {0, 1, 2}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Start(stage);
        game->onGameOver();
        EXPECT_TRUE(ui->gameOvers.empty()) << "the card waits while the crash is seen";
        // Runs on to just past the time the crash stays in view; the 0.05 s keeps the check off
        // the exact moment.
        t.RunUntil(t.engine().GetClock().TimePrecise() + game->m_crashViewTime + 0.05);
        ASSERT_EQ(ui->gameOvers.size(), 1u);
        EXPECT_EQ(ui->gameOvers[0], stage != 0);
    }
}

TEST(ContinueCountdown, ShowsSixToOneNeverZeroAndEndsAfterAboutFiveAndAHalfSeconds) {
    // Long and short frames must give the same labels; only the moment of the end may shift, by up
    // to a frame.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.1f}) {
        SCOPED_TRACE("dt " + std::to_string(dt));
        ContinueCountdown c;
        c.Start();
        std::vector<int> shown;
        float t = 0.0f, endedAt = -1.0f;
        // The frame limit stops a countdown that never ends; endedAt then stays -1 and fails the
        // check for 5.5 s.
        for (int frame = 0; frame < 1000 && endedAt < 0.0f; ++frame) {
            const ContinueCountdown::Tick tick = c.Update(dt);
            t += dt;
            // A label is noted only when it changes, so many frames showing 6 give one entry, and
            // a skipped number or a 0 would break the expected list.
            if (shown.empty() || shown.back() != tick.label) shown.push_back(tick.label);
            if (tick.ended) endedAt = t;
        }
        EXPECT_EQ(shown, (std::vector<int>{6, 5, 4, 3, 2, 1}));
        // The end is seen only at a frame's edge, hence one frame of tolerance, plus a little for
        // the rounding in the summed time.
        EXPECT_NEAR(endedAt, 5.5f, dt + 1e-4f);
        EXPECT_FALSE(c.IsRunning());
        EXPECT_EQ(c.Update(dt).label, -1) << "nothing shows once the offer is over";
    }
}

// Without a video the rewarded steps change nothing: no credit, no advance,
// the window stays, and the player hears there was none.
TEST_F(Flow, RewardedStepsWithoutAVideoGiveNothing) {
    struct Case {
        const char* name;
        int stage;
        std::function<void(Game&)> step;
    };
    const std::vector<Case> cases = {
        {"continue after a crash", 1, [](Game& g) { RunFlow::ContinueAfterCrash(g); }},
        {"continue with too few rings", 1, [](Game& g) { RunFlow::ContinueToNextStage(g); }},
        {"crystals x2", 2, [](Game& g) { RunFlow::TakeCrystals(g, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.stage);
        // Taken after Start, so that only what the step itself reports is counted.
        const int before = Count("NO_REWARDED");
        const int total = Stats::Instance().allGems();
        c.step(*game);
        EXPECT_EQ(lm->m_SubLevelIndex, c.stage);
        EXPECT_EQ(Stats::Instance().level(), 1);
        EXPECT_EQ(Stats::Instance().allGems(), total);
        EXPECT_EQ(Stats::Instance().gems(), 7) << "the run goes on as it was";
        EXPECT_TRUE(ui->hidden.empty());
        EXPECT_EQ(ui->menusShown, 0);
        EXPECT_EQ(ui->noVideos, 1);
        EXPECT_EQ(Count("NO_REWARDED") - before, 1);
    }
}

// Where each way out of an end-of-run window leads. A development build
// has every video at once.
TEST_F(Flow, EveryWayOutLeadsToAFreshRunWithTheMenuOverItExceptAContinueOrARetry) {
    struct Case {
        const char* name;
        int stage;
        bool dev;
        std::function<void(Game&)> step;
        int level, stageAfter, credited;  // crystals added to the player's total
        bool menu;
    };
    // Rows that need a video run as a development build. The run holds 7 crystals, so a plain win
    // credits 7 and the doubled one 14. Both wins leave the last stage, 2, for stage 0 of level 2,
    // while giving up a continue goes back to stage 0 of the same level.
    const std::vector<Case> cases = {
        {"game-over restart", 1, false, [](Game& g) { RunFlow::RestartAfterCrash(g); }, 1, 1, 0, true},
        {"game-over no thanks", 2, false, [](Game& g) { RunFlow::GiveUpContinue(g); }, 1, 0, 0, true},
        {"game-over continue", 1, true, [](Game& g) { RunFlow::ContinueAfterCrash(g); }, 1, 1, 0, false},
        {"ring counter retry", 1, false, [](Game& g) { RunFlow::RetryStage(g); }, 1, 1, 0, false},
        {"ring counter next", 0, false, [](Game& g) { RunFlow::NextStage(g); }, 1, 1, 0, true},
        {"ring counter continue", 1, true, [](Game& g) { RunFlow::ContinueToNextStage(g); }, 1, 2, 0, true},
        {"win no thanks", 2, false, [](Game& g) { RunFlow::TakeCrystals(g, 1); }, 2, 0, 7, true},
        {"win x2", 2, true, [](Game& g) { RunFlow::TakeCrystals(g, 2); }, 2, 0, 14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.stage, c.dev);
        // The player's total is compared as a difference, so whatever it held before the step does
        // not matter.
        const int total = Stats::Instance().allGems();
        c.step(*game);
        const Stats& s = Stats::Instance();
        EXPECT_EQ(s.level(), c.level);
        EXPECT_EQ(lm->m_SubLevelIndex, c.stageAfter);
        EXPECT_EQ(s.allGems() - total, c.credited);
        EXPECT_EQ(s.scores(), 0);
        EXPECT_EQ(s.gems(), 0);
        EXPECT_EQ(s.rings(), 0);
        EXPECT_STREQ(game->Outcome(), "waiting");
        EXPECT_EQ(ui->menusShown, c.menu ? 1 : 0);
        EXPECT_EQ(ui->noVideos, 0);
    }
}

// Touches while the game comes up are not the player's; from 0.6 s they are.
TEST(Touches, CountFromSixTenthsOfASecond) {
    struct Case {
        float at;
        bool counts;
    };
    // 0.59 and 0.6 sit on either side of the limit, and 0.6 itself already counts.
    for (const Case& c : std::vector<Case>{{0.1f, false}, {0.59f, false}, {0.6f, true}, {0.75f, true}}) {
        SCOPED_TRACE("at " + std::to_string(c.at));
        // A new engine for each case, so the clock starts from zero and no earlier touch is left
        // over.
        TestEngine fresh;
        fresh.engine().LoadScene(fresh.engine().AssetPath("scenes/main.json"));
        fresh.Frames(8, c.at / 8.0f);  // a frame's time is capped
        Game* g = Game::Instance();
        ASSERT_NE(g, nullptr);
        // Makes sure the eight frames really added up to the wanted time; had the cap cut them
        // short, the touch would be tried too early.
        ASSERT_FLOAT_EQ(fresh.engine().GetClock().Time(), c.at);
        g->onClick(true);
        EXPECT_STREQ(g->Outcome(), c.counts ? "flying" : "waiting");
    }
}

}  // namespace
