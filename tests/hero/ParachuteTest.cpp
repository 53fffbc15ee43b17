/*
 * Follows the end of a level: the finish opens the parachute, the approach speed picks the kind of
 * landing, and coming to rest wins the run. The fixture builds a finish gate and a platform into
 * the flight scene and puts counting screens in place of the game's own. Tests enter triggers by
 * calling the hero's handlers where the moment matters, and leave the rest to the physics steps.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "FlightScene.h"
#include "game/Game.h"
#include "game/RunScreens.h"
#include "hero/CameraController.h"
#include "hero/DustEffect.h"
#include "hero/Hero.h"
#include "level/FinishPlatform.h"
#include "level/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace {

// Stands in for the game's screens: it shows nothing, offers no HUD and counts the win windows
// asked for.
class CountingScreens : public Component, public RunScreens {
public:
    int wins = 0;
    void ShowMainMenu(bool) override {}
    void ShowGameOver(bool, int) override {}
    void ShowRingCounter(int, int, float) override {}
    void ShowWin(int, float) override { ++wins; }
    RunHud* GameHud() override { return nullptr; }
};

// The end of a level's last stage over the flat ground: the finish 30 ahead
// of the start, and just beyond it a landing platform 5 high with a finish box on it.
class LastStage : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = s.test().scene();
        platform = scene.CreateNode("Platform");
        platform->SetTag("FinishPlatform");
        platform->SetLayer(Layers::NameToLayer("PlatformCollider"));
        platform->SetPosition({0, 4, 45});
        // With the node at y 4 and a height of 2, the solid floor reaches from 3 to 5, and from 36
        // to 54 along z.
        auto* floor = platform->AddComponent<BoxCollider>();
        floor->SetSize({18, 2, 18});
        // A trigger layer lying on the floor, from y 5 to 6. It has to stay the second collider
        // added, since a test below picks it by index.
        auto* top = platform->AddComponent<BoxCollider>();
        top->SetTrigger(true);
        top->SetCenter({0, 1.5f, 0});
        top->SetSize({18, 1, 18});
        platform->AddComponent<FinishPlatform>();
        // Sits at y 5, level with the floor's top. The finish hands this node to the hero as the
        // place to move to.
        box = scene.CreateNode("BoxPlatform", platform);
        box->SetLocalPosition({0, 1, 0});
        Node* finishBox = scene.CreateNode("FinishBox", platform);
        finishBox->SetTag("FinishBox");
        auto* boxTrigger = finishBox->AddComponent<BoxCollider>();
        boxTrigger->SetTrigger(true);
        // In the world this box spans y 4.5 to 7.5, so a hero standing on the floor is inside it.
        boxTrigger->SetCenter({0, 2, 0});
        boxTrigger->SetSize({18, 3, 18});

        Node* finishNode = scene.CreateNode("Finish");
        finishNode->SetTag("Finish");
        finishNode->SetPosition({0, 0, 30});
        auto* gate = finishNode->AddComponent<BoxCollider>();
        gate->SetTrigger(true);
        gate->SetSize({60, 60, 1});
        finish = finishNode->AddComponent<SceneObject>();
        // These two fields mark the gate as the finish of the last stage, where the hero's trigger
        // stays active for the platform.
        finish->m_isFinish = true;
        finish->m_currentState = SceneObject::finishState::lasSubLvl;
        finish->m_lastBoxPlatform = Ref<Node>(box);

        screens = scene.CreateNode("ui")->AddComponent<CountingScreens>();
        s.game().m_ui = Ref<RunScreens>::FromParts(screens, screens);
        s.Steps(1);
    }
    Hero& hero() { return s.hero(); }
    // Flies the hero into the finish with the touch held.
    void ReachTheFinish() {
        // The 40 steps are 0.8 s, just past the 0.7 s after which a held touch may climb. The
        // touch is not released, so the hero enters the finish with it down.
        s.Press();
        s.Steps(40);
        hero().OnTriggerEnter(*finish->GetNode()->GetComponent<BoxCollider>());
    }

    // The scene in `s` owns the nodes behind the pointers below. gtest makes a new fixture for
    // each test, so nothing carries over.
    FlightScene s;
    Node* platform = nullptr;
    Node* box = nullptr;
    SceneObject* finish = nullptr;
    CountingScreens* screens = nullptr;
};

TEST_F(LastStage, TheFinishOpensTheParachuteAndAHeldTouchNoLongerCounts) {
    s.body().SetVelocity({0, -30, 40});
    ReachTheFinish();
    EXPECT_TRUE(hero().m_parachute->ActiveSelf());
    EXPECT_EQ(s.Played("parachute"), 1);
    EXPECT_TRUE(hero().State().finishing);
    EXPECT_FALSE(hero().State().pressed) << "held through the finish, it counts as released";
    EXPECT_TRUE(hero().m_animatorHero->GetBool("is_parachute"));
    EXPECT_EQ(hero().m_animatorParachute->State(), "Parachute");
    EXPECT_TRUE(hero().m_dustEffect->m_disable);
    EXPECT_TRUE(s.camera().m_animFinish);
    EXPECT_STREQ(s.game().Outcome(), "landing");
    EXPECT_EQ(hero().State().boxMoveTo, box);
    const glm::vec3 v = s.BodyVelocityNow();
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_GE(v.y, -5.0f);
    EXPECT_LE(v.y, 0.0f);
    EXPECT_LE(v.z, 25.0f);
    EXPECT_TRUE(hero().m_Trigger->GetNode()->ActiveInHierarchy()) << "the last stage keeps the trigger for the platform";
}

TEST_F(LastStage, HeldUnderTheParachuteItStopsPullingOnceItSinksAt25) {
    ReachTheFinish();
    platform->SetActive(false);  // nothing to land on: a long sink
    // The finish has already counted the held touch as released, so it takes a new press to pull
    // under the parachute.
    s.Release();
    s.Press();
    ASSERT_TRUE(s.StepUntil([&] { return s.BodyVelocityNow().y <= -25.0f; }, 300));
    // Read at the moment the sink reaches 25, so the next step is the first to start from that
    // speed with the touch held.
    const float attitude = hero().State().attitude;
    s.Steps(1);
    EXPECT_FLOAT_EQ(s.body().Drag(), 0.55f);
    EXPECT_FALSE(s.body().UseGravity());
    // The small margins allow for rounding: the attitude may stay level or rise, up to 0.85.
    EXPECT_GT(hero().State().attitude, attitude - 1e-6f);
    EXPECT_LE(hero().State().attitude, 0.85f + 1e-6f) << "the held attitude, not the release's";
}

TEST_F(LastStage, TheApproachSpeedChoosesTheLanding) {
    struct Case {
        float vy;
        bool canDie;
        bool fatal;
    };
    // A speed equal to the limit of -12 is already fatal, while -11.5 still lands. At -20 the
    // landing is fatal if dying on the finish is allowed, and an ordinary one if not. The cases
    // share one scene, so each call has to choose the phase afresh.
    for (const Case& c : {Case{-11.5f, true, false}, Case{-12.0f, true, true}, Case{-20.0f, true, true},
                          Case{-20.0f, false, false}}) {
        hero().m_tuning.m_minVelocityYToFinishPlatform = -12.0f;
        hero().m_tuning.m_canDieOnFinish = c.canDie;
        s.body().SetVelocity({0, c.vy, 5});
        hero().ActionDetectPlatform(platform);
        EXPECT_EQ(hero().Phase(), c.fatal ? FlightPhase::FatalLanding : FlightPhase::Landing) << c.vy << " " << c.canDie;
        EXPECT_TRUE(hero().State().finishing);
    }
}

TEST_F(LastStage, AFastApproachCrashesOnThePlatform) {
    hero().m_tuning.m_canDieOnFinish = true;
    ReachTheFinish();
    // This test leaves the speed limit as the scene has it, so -20 must be beyond that value for
    // the crash to come.
    s.body().SetVelocity({0, -20, 5});
    hero().ActionDetectPlatform(platform);
    std::vector<BoxCollider*> colliders;
    platform->GetComponents<BoxCollider>(colliders);
    // Index 1 is the trigger on top of the floor, by the order in which the fixture adds them.
    hero().OnTriggerEnter(*colliders[1]);
    EXPECT_STREQ(s.game().Outcome(), "crashed");
    EXPECT_TRUE(hero().State().ended);
}

TEST_F(LastStage, ASoftLandingComesToRestWinsAndOpensTheWinWindowOnce) {
    ReachTheFinish();
    s.Release();
    // The limit of 1500 steps gives it 30 s to come down and stop.
    ASSERT_TRUE(s.StepUntil([&] { return hero().State().ended; }, 1500)) << "it lands and stops";
    EXPECT_STREQ(s.game().Outcome(), "won");
    EXPECT_FALSE(hero().State().searchingPlatform) << "the platform was found on the way down";
    EXPECT_TRUE(hero().State().onFinishedPlatform);
    EXPECT_EQ(s.Played("landing"), 1) << "one landing sound however long it stands there";
    // With the platform at y 4 this allows 4.35 to 4.45, which is below the floor's top at 5.
    EXPECT_NEAR(hero().HeroPosition().y, platform->Position().y + 0.4f, 0.05f);
    EXPECT_FALSE(hero().m_animatorHero->GetBool("is_parachute"));
    s.Steps(3);
    EXPECT_EQ(screens->wins, 1) << "inside the finish box at rest: the win window, once";
    s.Steps(60);
    EXPECT_EQ(screens->wins, 1);
    EXPECT_LT(glm::length(s.BodyVelocityNow()), 0.01f) << "at rest, the last push damped away";

    s.game().Restart();
    EXPECT_TRUE(hero().State().searchingPlatform) << "a new run searches again";
}

}  // namespace

// Lets gtest print a phase by name in a failed check. It is found through the argument's type, so
// it stands outside the unnamed namespace. The names are indexed by the enum's value: they must
// keep its order, and a new phase needs its name here.
void PrintTo(FlightPhase p, std::ostream* os) {
    static const char* const names[] = {"Waiting", "Flying", "GlidingOut", "Parachute", "Landing", "FatalLanding", "Landed", "LandedOnBox", "Crashed"};
    *os << names[static_cast<int>(p)];
}

namespace {

// Each phase the run passes through, once and in order; a restart is back at the start.
TEST_F(LastStage, TheRunPassesItsPhasesInOrder) {
    std::vector<FlightPhase> seen{hero().Phase()};
    // Records a phase when it differs from the last one seen, so a long phase gives one entry,
    // while a return to an earlier phase would add another and fail the comparison.
    s.AfterHeroStep([&] {
        if (hero().Phase() != seen.back()) seen.push_back(hero().Phase());
    });
    s.Press();
    s.Steps(40);
    hero().OnTriggerEnter(*finish->GetNode()->GetComponent<BoxCollider>());
    // The handler ran between steps, so the probe has not seen this change; by its next call the
    // phase could have moved on.
    if (hero().Phase() != seen.back()) seen.push_back(hero().Phase());
    s.Release();
    ASSERT_TRUE(s.StepUntil([&] { return screens->wins > 0; }, 1500));
    // Catches a change made after the probe ran in the last step.
    if (hero().Phase() != seen.back()) seen.push_back(hero().Phase());
    EXPECT_EQ(seen, (std::vector<FlightPhase>{FlightPhase::Waiting, FlightPhase::Flying, FlightPhase::Parachute, FlightPhase::Landing,
                                              FlightPhase::Landed, FlightPhase::LandedOnBox}));
    s.game().Restart();
    EXPECT_EQ(hero().Phase(), FlightPhase::Waiting);
    EXPECT_STREQ(hero().StateName(), "waiting");
}

}  // namespace
