#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "hero/Hero.h"
#include "level/CrystalFlowEffect.h"
#include "level/FinishBoxAction.h"
#include "platform/services/EventRecorder.h"
#include "platform/ui/TextLabel.h"
#include "support/FakeRunUi.h"
#include "support/LastStages.h"
#include "support/StagePilot.h"

namespace {

struct StageCase {
    int index;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << "stage object " << c.index; }

// Every shipped stage object played as a level's last stage (each is one, in
// some level, as play wraps around the row).
class LastStageRun : public ::testing::TestWithParam<StageCase> {
protected:
    static void SetUpTestSuite() { stages = new LastStages(); }
    static void TearDownTestSuite() {
        delete stages;
        stages = nullptr;
    }
    void SetUp() override {
        EventRecorder::Clear();
        stages->Play(GetParam().index);
    }
    // Game time of the first reported event of that name and result, or -1.
    static double EventTime(const std::string& name, const char* result = nullptr) {
        for (const auto& e : EventRecorder::Reported())
            if (e.name == name && (!result || (e.params.contains("result") && e.params["result"] == result))) return e.t;
        return -1.0;
    }
    static inline LastStages* stages = nullptr;
};

TEST_P(LastStageRun, APlayerWhoWatchesTheHeightLandsSoftlyOnABoxThatLiftsAndShowers) {
    StagePilot pilot(*stages);
    ASSERT_EQ(pilot.Fly(60), "won") << "touches:\n" << pilot.Script();
    if (getenv("UPDRAFT_PRINT_PILOT_SCRIPTS")) printf("SCRIPT %d\n%sEND\n", GetParam().index, pilot.Script().c_str());
    const double complete = EventTime("LEVEL_COMPL");
    const double win = EventTime("level_finish", "win");
    ASSERT_GT(complete, 0.0);
    EXPECT_GT(win, complete) << "LEVEL_COMPL at the finish, then the tracker's win at rest";
    EXPECT_LT(EventTime("LEVEL_FAIL"), 0.0);

    const float restY = stages->hero().HeroPosition().y;
    stages->Steps(2);  // the boxes hear it in the next step
    FinishBoxAction* box = FinishBoxAction::m_BoxWithPlayer.Get();
    ASSERT_NE(box, nullptr) << "a box takes the resting hero";
    EXPECT_EQ(stages->game().m_gemMultiplyPrize, box->Multiplier()) << "the box it rides pays";
    stages->Steps(60);
    EXPECT_NEAR(stages->hero().HeroPosition().y, restY + 2.0f, 0.05f) << "lifted 2 with its box";

    ASSERT_GT(Stats::Instance().gems(), 0) << "the flight took crystals";
    stages->Steps(150);  // the spray, the settling, the flight into the HUD and the count
    EXPECT_EQ(stages->ui().GemCount()->GetComponent<TextLabel>()->m_text,
              std::to_string(Stats::Instance().gems() * box->Multiplier()));
    const auto& wins = stages->ui().wins;
    ASSERT_FALSE(wins.empty()) << "the shower ends by asking for the win window";
    EXPECT_FLOAT_EQ(wins.back().delay, 1.55f);
    EXPECT_EQ(wins.back().level, Stats::Instance().level());
    EXPECT_EQ(wins.size(), 1u);
}

TEST_P(LastStageRun, HoldingAllTheWayDownUnderTheParachuteCrashes) {
    StagePilot pilot(*stages, StagePilot::Landing::HoldDown);
    EXPECT_EQ(pilot.Fly(60), "crashed") << "touches:\n" << pilot.Script();
    EXPECT_GT(EventTime("LEVEL_COMPL"), 0.0);
    EXPECT_GT(EventTime("LEVEL_FAIL"), EventTime("LEVEL_COMPL"));
    EXPECT_GT(EventTime("level_finish", "lose"), 0.0);
}

// With nothing to land on, a released parachute used to drift below the
// world for ever: the stage's bounds end the run.
TEST_P(LastStageRun, AReleasedParachuteWithNothingToLandOnStillEndsTheRun) {
    StagePilot pilot(*stages);
    stages->Platform().SetActive(false);
    const std::string outcome = pilot.Fly(90);
    EXPECT_EQ(outcome, "crashed");
    const double complete = EventTime("LEVEL_COMPL");
    ASSERT_GT(complete, 0.0);
    EXPECT_LE(EventTime("LEVEL_FAIL") - complete, stages->hero().m_tuning.m_maxLandingTime + 0.05);
    stages->Platform().SetActive(true);
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, LastStageRun,
                         ::testing::Values(StageCase{0}, StageCase{1}, StageCase{2}, StageCase{3}, StageCase{4},
                                           StageCase{5}));

}  // namespace
