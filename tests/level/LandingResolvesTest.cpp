#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "hero/Hero.h"
#include "level/FinishBoxAction.h"
#include "platform/physics/RigidBody.h"
#include "support/FakeRunUi.h"
#include "support/LastStages.h"

namespace {

// Where the parachute hands the hero to the landing, in the landing
// platform's own frame (its floor is 18 by 18 around it, the five boxes 8
// wide in a row along z from -8.6 to 8.6), and what the landing comes to.
struct LandingCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 velocity;
    int multiplier;  // of the box that takes the hero, or 0 for a crash
};
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class LandingResolves : public LastStagesSuite<LandingCase> {};

// However the hero comes down, the run ends in a window: the win window on
// a box, or the game-over window after a crash. It used to be able to slide
// off the floor's end, or rest where no box's trigger reached, and stay
// there for ever as "won" with no window and no way on.
TEST_P(LandingResolves, EveryLandingEndsInAWindow) {
    const LandingCase& c = GetParam();
    stages->Play(0);
    Hero& hero = stages->hero();
    stages->game().onClick(true);  // the run starts; then the parachute takes over where the case says
    stages->Steps(5);
    hero.GetNode()->SetPosition(stages->Platform().Position() + c.from);
    hero.GetNode()->GetComponent<RigidBody>()->SetVelocity(c.velocity);
    hero.Finish(true, nullptr);
    stages->game().onClick(false);
    FakeRunUi& ui = stages->ui();
    ui.gameOvers = 0;
    ui.wins.clear();
    for (int step = 0; step < 50 * 40 && ui.wins.empty() && ui.gameOvers == 0; ++step) stages->Steps(1);

    if (c.multiplier == 0) {
        EXPECT_STREQ(stages->game().Outcome(), "crashed");
        EXPECT_EQ(ui.gameOvers, 1);
        EXPECT_TRUE(ui.wins.empty());
        return;
    }
    EXPECT_STREQ(stages->game().Outcome(), "won");
    ASSERT_EQ(ui.wins.size(), 1u) << "the win window, once";
    const FinishBoxAction* box = FinishBoxAction::m_BoxWithPlayer.Get();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Multiplier(), c.multiplier);
    EXPECT_EQ(stages->game().m_gemMultiplyPrize, c.multiplier) << "the box it rides pays";
    const glm::vec3 onBox = hero.HeroPosition() - box->GetNode()->Position();
    EXPECT_LE(std::abs(onBox.z), box->m_boundarZ + 1e-3f) << "it rides on top of the box";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LandingResolves,
    ::testing::Values(
        // Touched down at the floor's height; the landing's push carries it about 4 along.
        LandingCase{"into_the_centre_box", {0, 0.5f, -4}, {0, 0, 0}, 5},
        LandingCase{"into_the_last_box", {0, 0.5f, 3}, {0, 0, 0}, 1},
        // Past the floor's ends it used to hang in the air for ever: it stops at
        // the edge, beside the end box, which takes it.
        LandingCase{"sliding_past_the_far_end", {0, 0.5f, 6}, {0, 0, 6}, 1},
        LandingCase{"sliding_back_past_the_near_end", {0, 0.5f, -6}, {0, 0, -12}, 1},
        // At rest where no box's trigger reaches: the nearest box comes for it.
        LandingCase{"on_the_strip_past_the_last_box", {0, 0.5f, 4.6f}, {0, 0, 0}, 1},
        LandingCase{"beside_the_boxes", {7, 0.5f, -4}, {0, 0, 0}, 5},
        // Never down on the floor: past it, or below it, to the ground.
        LandingCase{"too_fast_to_come_down_on_it", {0, 8, 5}, {0, -3, 22}, 0},
        LandingCase{"below_the_floor_short_of_it", {0, -3, -12}, {0, 0, 0}, 0},
        LandingCase{"below_the_floor_beyond_it", {0, -3, 12}, {0, 0, 0}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
