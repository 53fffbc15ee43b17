#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelManager.h"
#include "game/StageFinish.h"
#include "platform/services/EventRecorder.h"
#include "support/TestEngine.h"

namespace {

// The main scene, started: the stage row, the level manager and the game.
class MainScene : public ::testing::Test {
protected:
    void SetUp() override { Load(); }
    void Load() {
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        t.Frames(1);
        lm = LevelManager::Instance();
        game = Game::Instance();
        ASSERT_NE(lm, nullptr);
        ASSERT_NE(game, nullptr);
    }
    // The stage objects that are active, by index in the row.
    std::vector<int> ActiveStages() const {
        std::vector<int> active;
        for (size_t i = 0; i < lm->m_levels.size(); ++i)
            if (lm->m_levels[i]->GetNode()->ActiveSelf()) active.push_back(static_cast<int>(i));
        return active;
    }
    Node& Crystals() const { return *lm->CurrentLevel()->m_crystals; }
    bool FinishIsLast() const { return lm->GetFinishPoint()->GetComponent<StageFinish>()->lastSubLevel(); }
    void WinStage() {
        lm->NextSubLevel();
        game->Restart();
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : EventRecorder::Reported()) names.push_back(e.channel + ":" + e.name);
        return names;
    }

    TestEngine t;
    LevelManager* lm = nullptr;
    Game* game = nullptr;
};

TEST_F(MainScene, StagesAdvanceThroughALevelAndTheLastStageCarriesTheLastFinish) {
    struct Expect {
        int level, levelIndex, stage, activeObject;
        bool last;
    };
    // Three stages of level 1 on objects 0..2, then level 2 from object 3.
    const std::vector<Expect> steps = {
        {1, 0, 0, 0, false}, {1, 0, 1, 1, false}, {1, 0, 2, 2, true}, {2, 3, 0, 3, false}, {2, 3, 1, 4, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) WinStage();
        const Expect& e = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Stats::Instance().level(), e.level);
        EXPECT_EQ(Stats::Instance().levelIndex(), e.levelIndex);
        EXPECT_EQ(lm->m_SubLevelIndex, e.stage);
        EXPECT_EQ(lm->m_SubLevelsAmount, 3);
        EXPECT_EQ(ActiveStages(), std::vector<int>{e.activeObject});
        EXPECT_EQ(FinishIsLast(), e.last);
        Node* platform = lm->GetFinishPoint()->FindChild("Platform");
        EXPECT_EQ(platform->ActiveSelf(), e.last) << "the landing platform shows on the last stage only";
        EXPECT_EQ(Crystals().ActiveSelf(), e.last) << "and the crystals, which the level pays from it";
    }
}

TEST_F(MainScene, PastTheEndOfTheRowPlayWrapsToTheThirdObjectAndTheLevelKeepsCounting) {
    const int objects = static_cast<int>(lm->m_levels.size());
    ASSERT_EQ(objects % 3, 0) << "levels of three stages fill the row";
    Stats::Instance().level(objects / 3);
    Stats::Instance().levelIndex(objects - 3);
    game->Restart();
    for (int i = 0; i < 3; ++i) WinStage();  // the row's last three objects done: the next is past the end
    EXPECT_EQ(Stats::Instance().level(), objects / 3 + 1);
    EXPECT_EQ(Stats::Instance().levelIndex(), 2);
    EXPECT_EQ(lm->m_SubLevelIndex, 0);
    EXPECT_EQ(ActiveStages(), std::vector<int>{2});
    // Each object stands elsewhere in its level now: its crystals follow where it stands.
    EXPECT_FALSE(Crystals().ActiveSelf()) << "a last stage before the wrap, a first one now";
    WinStage();
    WinStage();
    EXPECT_EQ(ActiveStages(), std::vector<int>{4});
    EXPECT_TRUE(Crystals().ActiveSelf()) << "an ordinary stage before the wrap, the last one now";
}

TEST_F(MainScene, StageCountsComeFromTheTableAndDefaultToThree) {
    lm->m_subLevels = {{1}, {2}, {3}, {4}, {2}};
    struct Case {
        int level, amount;
        bool firstIsLast;
    };
    for (const Case& c : std::vector<Case>{{1, 1, true}, {2, 2, false}, {5, 2, false}, {6, 3, false}, {40, 3, false}}) {
        Stats::Instance().level(c.level);
        Stats::Instance().levelIndex(0);
        game->Restart();
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(lm->m_SubLevelsAmount, c.amount);
        EXPECT_EQ(FinishIsLast(), c.firstIsLast);
    }
}

TEST_F(MainScene, CompletingALevelClearsTheRunsCrystalsButAStageDoesNot) {
    Stats::Instance().gems(5);
    lm->NextSubLevel();
    EXPECT_EQ(Stats::Instance().gems(), 5);
    lm->NextSubLevel();
    lm->NextSubLevel();
    EXPECT_EQ(Stats::Instance().gems(), 0);
}

// Counts how often the stage it sits in wakes up.
class WakeCounter : public Component {
public:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

TEST_F(MainScene, RestartingTheSameStageTurnsItOffAndOnSoItsContentsWakeAnew) {
    Node* stage = lm->m_levels[0]->GetNode();
    auto* probe = t.scene().CreateNode("probe", stage)->AddComponent<WakeCounter>();
    ASSERT_EQ(probe->enables, 1);
    game->Restart();
    EXPECT_EQ(probe->disables, 1);
    EXPECT_EQ(probe->enables, 2);
    EXPECT_EQ(ActiveStages(), std::vector<int>{0});
}

TEST_F(MainScene, ContinueAfterACrashKeepsTheStageWithFreshCounters) {
    WinStage();
    WinStage();
    Stats::Instance().scores(7);
    Stats::Instance().gems(3);
    Stats::Instance().rings(4);
    game->m_gemMultiplyPrize = 3;
    game->onGameOver();
    EXPECT_STREQ(game->Outcome(), "crashed");
    game->Continue();
    EXPECT_EQ(lm->m_SubLevelIndex, 2);
    EXPECT_EQ(Stats::Instance().scores(), 0);
    EXPECT_EQ(Stats::Instance().gems(), 0);
    EXPECT_EQ(Stats::Instance().rings(), 0);
    EXPECT_EQ(game->m_gemMultiplyPrize, 1);
    EXPECT_FALSE(game->IsFinished());
    EXPECT_STREQ(game->Outcome(), "waiting");
}

TEST_F(MainScene, RunOutcomesSendTheirEvents) {
    // With no address set, the remote settings' completion comes in the first frame.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"analytics:LEVEL_START", "tracker:level_start",
                                                      "analytics:REMOTE_SETTINGS_UPDATED"}));
    EventRecorder::Clear();
    game->onGameOver();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"analytics:LEVEL_FAIL", "tracker:level_finish"}));
    const auto& lose = EventRecorder::Reported()[1].params;
    EXPECT_EQ(lose.dump(), R"({"level":1,"result":"lose"})");
    const auto& fail = EventRecorder::Reported()[0].params;
    EXPECT_EQ(fail.dump(), R"({"level":1,"stage":0,"index":0,"day":0})");

    EventRecorder::Clear();
    game->onFinish();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"tracker:level_finish"}));
    EXPECT_EQ(EventRecorder::Reported()[0].params.dump(), R"({"level":1,"result":"win"})");
    EXPECT_TRUE(game->IsFinished());

    EventRecorder::Clear();
    WinStage();
    WinStage();
    game->onComplete();
    EXPECT_EQ(EventNames().back(), "analytics:LEVEL_COMPL");
    EXPECT_EQ(EventRecorder::Reported().back().params.dump(), R"({"level":1,"stage":2,"index":2,"day":0})");
}

// Stored when the card opens, or at once when the run is left before it does.
TEST_F(MainScene, TheBestScoreOnlyRises) {
    Stats::Instance().scores(10);
    game->onGameOver();
    game->Restart();
    EXPECT_EQ(Stats::Instance().bestScores(), 10);
    Stats::Instance().scores(4);
    game->onGameOver();
    t.RunUntil(t.engine().GetClock().TimePrecise() + game->m_crashViewTime + 0.05);
    EXPECT_EQ(Stats::Instance().bestScores(), 10);
}

TEST_F(MainScene, TouchesInTheFirstSixTenthsOfASecondAreIgnored) {
    game->onClick(true);
    EXPECT_FALSE(game->m_isPressed);
    t.RunUntil(0.6);
    game->onClick(true);
    EXPECT_TRUE(game->m_isPressed);
    game->onClick(false);
    EXPECT_FALSE(game->m_isPressed);
}

TEST_F(MainScene, ProgressSurvivesARestartOfTheGame) {
    WinStage();
    WinStage();
    WinStage();
    Stats::Instance().bestScores(12);
    t.Restart();
    Stats::DropInstance();
    Load();
    EXPECT_EQ(Stats::Instance().level(), 2);
    EXPECT_EQ(Stats::Instance().levelIndex(), 3);
    EXPECT_EQ(Stats::Instance().bestScores(), 12);
    EXPECT_EQ(lm->m_SubLevelIndex, 0) << "the stage within a level is not kept";
    EXPECT_EQ(ActiveStages(), std::vector<int>{3});
}

}  // namespace
