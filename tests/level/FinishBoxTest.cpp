/*
 * Checks the end of a won run, from the hero's landing in a finish box to the request for the win
 * window. EnableAnim signals the boxes, and the first one then touched by the hero's trigger takes
 * the hero, lifts it, sets the game's multiplier and starts the shared crystal shower. The shower
 * sprays crystals, sends them to the HUD's gem icon, counts the gems up and asks for the window,
 * which the fake UI records with its time. The box holding the hero is static state, so Reset has
 * to run between tests.
 */
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/MultiplyScore.h"
#include "level/CrystalFlowEffect.h"
#include "level/FinishBoxAction.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/ui/TextLabel.h"
#include "support/FakeRunUi.h"
#include "support/TestEngine.h"

namespace {

// Two finish boxes side by side, the shower they share, a game that is not
// running (no stage) with a fake UI, and a stand-in hero: a root with a body
// and a trigger child tagged "Player".
class FinishBoxes : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = t.scene();
        Node* gameNode = scene.CreateNode("Game");
        gameNode->SetActive(false);  // its start would restart a run
        game = gameNode->AddComponent<Game>();
        ui = FakeRunUi::Attach(*game);
        crystal = scene.CreateNode("CrystalTemplate");
        // Only a pattern for the shower's crystals, so it stays inactive itself.
        crystal->SetActive(false);
        shower = scene.CreateNode("Shower")->AddComponent<CrystalFlowEffect>();
        shower->m_Crystal = Ref<Node>(crystal);
        // The multipliers differ (3 and 1), so the prize stored in the game tells which box took
        // the hero.
        left = Box("Left", {-3, 0, 0}, 3);
        right = Box("Right", {3, 0, 0}, 1);
        heroRoot = scene.CreateNode("Hero");
        // Right where the right-hand box stands, the box most tests land in.
        heroRoot->SetPosition({3, 0.0f, 0});
        heroRoot->AddComponent<RigidBody>()->SetUseGravity(false);
        Node* trigger = scene.CreateNode("Trigger", heroRoot);
        trigger->SetTag("Player");
        heroTrigger = trigger->AddComponent<BoxCollider>();
        heroTrigger->SetTrigger(true);
        Stats::Instance().gems(12);
        t.Frames(1, 0.02f);
    }
    // The box holding the hero is kept in a static that outlives the test. Reset runs here, while
    // the fixture's engine and nodes still exist.
    void TearDown() override { FinishBoxAction::Reset(); }
    FinishBoxAction* Box(const char* name, glm::vec3 at, int multiplier) {
        Node* n = t.scene().CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<BoxCollider>()->SetTrigger(true);
        n->AddComponent<MultiplyScore>()->m_multiiply = multiplier;
        auto* box = n->AddComponent<FinishBoxAction>();
        box->m_FxCryslaEffect = Ref<CrystalFlowEffect>(shower);
        // The lift lasts one second, and the times expected of the reward are measured against it.
        box->m_animTime = 1.0f;
        return box;
    }
    // The hero at rest in `box`: the landing is complete, then a physics step inside its trigger.
    void LandIn(FinishBoxAction* box) {
        // The signal has to come first: a box takes the hero on a trigger contact only while its
        // signal is pending. The contact is called by hand, so no real overlap is needed.
        FinishBoxAction::EnableAnim();
        box->OnTriggerStay(*heroTrigger);
    }
    double Now() { return t.engine().GetClock().TimePrecise(); }
    // RunUntil takes a moment on the clock, not a length, hence the sum. Time moves in frames of
    // 0.02 s, so the wait may end slightly late.
    void Wait(double seconds) { t.RunUntil(Now() + seconds, 0.02f); }

    TestEngine t{false};
    Game* game = nullptr;
    FakeRunUi* ui = nullptr;
    Node* crystal = nullptr;
    CrystalFlowEffect* shower = nullptr;
    FinishBoxAction* left = nullptr;
    FinishBoxAction* right = nullptr;
    Node* heroRoot = nullptr;
    BoxCollider* heroTrigger = nullptr;
};

TEST_F(FinishBoxes, OnlyTheBoxHoldingTheHeroLiftsAndTheOtherCannotTakeItMeanwhile) {
    LandIn(right);
    EXPECT_EQ(FinishBoxAction::m_BoxWithPlayer.Get(), right);
    EXPECT_EQ(heroRoot->Parent(), right->GetNode());
    EXPECT_TRUE(left->m_getTriggerPlayer) << "the other box keeps its pending signal";
    // The left box's signal is still pending, so only the fact that another box holds the hero can
    // turn it away.
    left->OnTriggerStay(*heroTrigger);
    EXPECT_EQ(heroRoot->Parent(), right->GetNode()) << "one box at a time";
    Wait(1.1);
    EXPECT_NEAR(right->GetNode()->Position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(heroRoot->Position().y, 2.0f, 1e-4f) << "the hero rides up on the box";
    EXPECT_EQ(left->GetNode()->Position().y, 0.0f);
    // The prize is that of the right-hand box, not the left one's 3.
    EXPECT_EQ(game->m_gemMultiplyPrize, 1);

    FinishBoxAction::Reset();
    EXPECT_EQ(FinishBoxAction::m_BoxWithPlayer.Get(), nullptr);
    EXPECT_EQ(right->GetNode()->Position(), glm::vec3(3, 0, 0)) << "back in its place";
    EXPECT_EQ(right->m_player.Get(), nullptr);
}

TEST_F(FinishBoxes, ABoxSetNeverToTakeTheHeroDoesNotAndAResetWithNoBoxHoldingDoesNothing) {
    // This box ignores the landing even though it is signalled and touched.
    right->m_disableAnim = true;
    LandIn(right);
    EXPECT_EQ(FinishBoxAction::m_BoxWithPlayer.Get(), nullptr);
    EXPECT_NE(heroRoot->Parent(), right->GetNode());
    FinishBoxAction::Reset();
    EXPECT_EQ(right->GetNode()->Position(), glm::vec3(3, 0, 0));
    // Longer than the 0.7 s after which a reward would have begun, so no window means that none
    // was started.
    Wait(1.0);
    EXPECT_TRUE(ui->wins.empty());
}

struct RewardCase {
    int gems;
    int multiplier;
    float spray;      // seconds of shower, or -1 for none
    float winDelay;   // of the win window asked for
    double winAfter;  // seconds after the landing
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.gems << " crystals on x" << c.multiplier << ": spray " << c.spray << " s, win window " << c.winAfter
        << " s after landing with delay " << c.winDelay;
}

class Rewards : public FinishBoxes, public ::testing::WithParamInterface<RewardCase> {};

// The reward starts 0.3 s before the 1 s lift ends; a spray ends by asking for
// the win window 1.55 s ahead; a run without crystals gets it at once.
TEST_P(Rewards, TheRewardStartsBeforeTheLiftEndsAndEndsInTheWinWindow) {
    const RewardCase& c = GetParam();
    // Replaces the 12 gems from SetUp, and has to happen before the landing because the reward
    // depends on it.
    Stats::Instance().gems(c.gems);
    right->GetNode()->GetComponent<MultiplyScore>()->m_multiiply = c.multiplier;
    const double landed = Now();
    LandIn(right);
    // Just past 0.7 s, the moment the reward starts with a lift of 1 s.
    Wait(0.72);
    // Either sign of a shower will do, because a spray of 0 s may already be over and have left
    // just its one crystal.
    EXPECT_EQ(shower->m_addForceDown || !shower->m_Crystals.empty(), c.spray >= 0.0f);
    if (c.spray >= 0.0f) {
        EXPECT_FLOAT_EQ(shower->m_animTimer, c.spray);
    }
    // Now 2.72 s after the landing, well beyond the latest request at 1.4 s, so a second request
    // would be caught too.
    Wait(2.0);
    ASSERT_EQ(ui->wins.size(), 1u);
    EXPECT_FLOAT_EQ(ui->wins[0].delay, c.winDelay);
    EXPECT_NEAR(ui->wins[0].at - landed, c.winAfter, 0.05) << "timed calls run at the first frame due";
}

// No crystals means no spray and a window at 0.7 s without delay. On x1 the spray has no length,
// so the request also comes at 0.7 s but 1.55 s ahead. On x2 and x5 alike a 0.7 s spray follows,
// and 0.7 + 0.7 gives 1.4 s.
INSTANTIATE_TEST_SUITE_P(Boxes, Rewards,
                         ::testing::Values(RewardCase{0, 3, -1.0f, 0.0f, 0.7}, RewardCase{12, 1, 0.0f, 1.55f, 0.7},
                                           RewardCase{12, 2, 0.7f, 1.55f, 1.4}, RewardCase{12, 5, 0.7f, 1.55f, 1.4}));

TEST_F(FinishBoxes, ARestartDuringTheShowerLeavesNoCrystalsAndNoLateWindow) {
    LandIn(left);
    // The spray runs from 0.7 s to 1.4 s after the landing, so the restart falls in the middle of
    // it.
    Wait(1.0);
    ASSERT_FALSE(shower->m_Crystals.empty());
    const Ref<Node> first = shower->m_Crystals.front();
    FinishBoxAction::Reset();
    // Long enough for the rest of the spray and its request to have happened if the restart had
    // not cancelled them.
    Wait(3.0);
    EXPECT_TRUE(ui->wins.empty());
    EXPECT_EQ(first.Get(), nullptr);
}

// The shower itself, started by hand with the hero (none here) away from it.
class Shower : public FinishBoxes {};

TEST_F(Shower, SevenTenthsOfASecondSprayAbout28CrystalsRoundTheEmitterEveryThreeRadians) {
    shower->StartAction(0.7f);
    // Each crystal is looked at before its first physics step moves it.
    size_t seen = 0;
    // Goes on from the last crystal seen, so each one is checked once, soon after it appears.
    const auto look = [&] {
        for (; seen < shower->m_Crystals.size(); ++seen) {
            const glm::vec3 p = shower->m_Crystals[seen]->LocalPosition();
            // Crystal 1 stands at 3 radians, where the sine is about 0.14 and the cosine about
            // -0.99: its x lies between 0.14 and 0.28 and its z between -1.98 and -0.99.
            const float a = 3.0f * static_cast<float>(seen);
            SCOPED_TRACE("crystal " + std::to_string(seen));
            EXPECT_EQ(p.y, 0.0f);
            // Each axis is its own 1..2 share of the unit circle at that angle.
            if (std::abs(std::sin(a)) > 0.1f) {
                // Dividing by the sine removes the sign and leaves the share. Angles with a sine
                // near zero are passed over, crystal 0 among them, since that would divide by
                // zero.
                EXPECT_GE(p.x / std::sin(a), 0.999f);
                EXPECT_LE(p.x / std::sin(a), 2.001f);
            }
            if (std::abs(std::cos(a)) > 0.1f) {
                EXPECT_GE(p.z / std::cos(a), 0.999f);
                EXPECT_LE(p.z / std::cos(a), 2.001f);
            }
        }
    };
    // The first crystal is there as soon as the shower starts, before a frame has run.
    look();
    while (shower->m_addForceDown) {
        t.Frames(1, 0.02f);
        look();
    }
    const size_t sprayed = shower->m_Crystals.size();
    EXPECT_GE(sprayed, 27u);
    EXPECT_LE(sprayed, 29u);
    EXPECT_EQ(shower->m_Crystals.front()->Layer(), Layers::NameToLayer("CrystalFx"));
    // At about 40 crystals a second, 0.1 s would have added some four more.
    Wait(0.1);
    EXPECT_EQ(shower->m_Crystals.size(), sprayed) << "the spawning stopped";
}

TEST_F(Shower, TwelveCrystalsAtX3CountUpFrom12To36In0Point9SecondsFromOneSecondAfterTheSpray) {
    Stats::Instance().gems(12);
    // Set by hand because no box has taken the hero here to set it.
    game->m_gemMultiplyPrize = 3;
    shower->StartAction(0.7f);
    // The count starts at 0.7 + 1 = 1.7 s. This looks at 1.69 s, and the next short wait crosses
    // the line.
    Wait(0.7 + 0.99);
    TextLabel* count = ui->GemCount()->GetComponent<TextLabel>();
    EXPECT_EQ(count->m_text, "") << "not yet";
    Wait(0.03);
    EXPECT_EQ(count->m_text, "12");
    Wait(0.45);
    const int mid = std::stoi(count->m_text);
    // An even count would show 24 halfway, so a higher number proves the ease-out. Two thirds of
    // the way would be 28.
    EXPECT_GT(mid, 12 + 12);  // the ease-out is past two thirds at half time
    EXPECT_LT(mid, 36);
    // Reaches 2.62 s, just after the count is due to end at 1.7 + 0.9 = 2.6 s.
    Wait(0.45);
    EXPECT_EQ(count->m_text, "36");
}

TEST_F(Shower, TheCrystalsFlyIntoTheIconAndGoWhenTheyArrive) {
    shower->m_ToUITime = 0.5f;
    shower->StartAction(0.0f);
    ASSERT_EQ(shower->m_Crystals.size(), 1u) << "one at once, however short the spray";
    const Ref<Node> c = shower->m_Crystals.front();
    // The crystal waits about 0.6 s and then flies for 0.5 s. At 1.05 s it is almost at the icon,
    // and at 1.15 s it has arrived and gone.
    Wait(0.6 + 0.45);
    ASSERT_NE(c.Get(), nullptr);
    EXPECT_LT(glm::distance(c->Position(), ui->GemIcon()->Position()), 1.0f);
    Wait(0.1);
    EXPECT_EQ(c.Get(), nullptr);
}

TEST_F(Shower, WithoutAHudTheCrystalsStillGoAndTheWinWindowIsStillAskedFor) {
    // Leaves the crystals no icon to fly to. They must still be removed, and the run must still
    // reach its win window.
    ui->withHud = false;
    shower->StartAction(0.0f);
    const Ref<Node> c = shower->m_Crystals.front();
    Wait(1.3);
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(ui->wins.size(), 1u);
}

struct KeyCase {
    bool dev;
    // Whether the key is expected to start a shower in that build.
    bool shower;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << (c.dev ? "development build" : "release build"); }

class KeyA : public FinishBoxes, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyA, StartsAFourSecondShowerOnlyInADevelopmentBuild) {
    t.engine().GetClock().SetDevelopmentBuild(GetParam().dev);
    t.engine().GetInput().KeyDown("A");
    t.Frames(1, 1.0f / 30);  // two physics steps in the frame: one shower
    EXPECT_EQ(shower->m_addForceDown, GetParam().shower);
    if (GetParam().shower) {
        // Four seconds is the key's own length, unlike the 0.7 s at most that a landing gives.
        EXPECT_FLOAT_EQ(shower->m_animTimer, 4.0f);
        EXPECT_EQ(shower->m_Crystals.size(), 1u) << "one shower's first crystal, not one per physics step";
    }
    t.engine().GetClock().SetDevelopmentBuild(false);
}

INSTANTIATE_TEST_SUITE_P(Builds, KeyA, ::testing::Values(KeyCase{true, true}, KeyCase{false, false}));

}  // namespace
