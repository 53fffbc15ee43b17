/*
 * Checks how the hero reacts to the things it flies into. Most tests press and release to get the
 * hero flying, put a tagged collider in the scene and hand it straight to OnTriggerEnter, then
 * read the stats, the game's outcome, the hero's state and the sounds. RecordingScreens takes the
 * place of the game's UI where the order of events matters, copying the hero's state at the moment
 * a window opens. RingPass instead leaves the contact to the physics steps, moving the body
 * through a ring built from its prefab.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlightScene.h"
#include "data/Stats.h"
#include "game/Game.h"
#include "game/RunScreens.h"
#include "hero/Hero.h"
#include "level/BrokenFinishEffect.h"
#include "level/Ground.h"
#include "level/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace {

// Windows as the UI would open them, with what the hero looked like at the time.
class RecordingScreens : public Component, public RunScreens {
public:
    // Must be set before the game-over window can open, because ShowGameOver reads through it
    // without a null check.
    Hero* hero = nullptr;
    int gameOvers = 0;
    int ringCounters = 0;
    // This and the values below start out different from what the tests expect, so a window that
    // never opens cannot pass for a correct reading.
    bool gameOverFlagAtOpen = true;
    bool triggerOnAtOpen = true;
    glm::vec3 velocityAtOpen{0.0f};
    glm::ivec2 ringCounter{-1};

    void ShowMainMenu(bool) override {}
    void ShowGameOver(bool, int) override {
        // The hero is read inside the call because it goes on changing once the call returns: by
        // the end of OnTriggerEnter the run has ended and the body has stopped.
        ++gameOvers;
        gameOverFlagAtOpen = hero->State().ended;
        triggerOnAtOpen = hero->m_Trigger->GetNode()->ActiveInHierarchy();
        velocityAtOpen = hero->BodyVelocity();
    }
    void ShowRingCounter(int ringScore, int ringAmount, float) override {
        ++ringCounters;
        ringCounter = {ringScore, ringAmount};
    }
    void ShowWin(int, float) override {}
    RunHud* GameHud() override { return nullptr; }
};

// A trigger of the given tag ahead of the hero, as a stage has them.
Collider* Thing(FlightScene& s, const std::string& tag) {
    Node* n = s.test().scene().CreateNode(tag);
    n->SetTag(tag);
    // Far ahead of the hero, so that the reaction comes from the test's own call to OnTriggerEnter
    // and not from a contact in flight.
    n->SetPosition({0, 0, 500});
    auto* box = n->AddComponent<BoxCollider>();
    box->SetTrigger(true);
    // The tag picks the component that answers the hero. Tags without a branch of their own, such
    // as "Untagged" and "Player", still get a SceneObject, but one worth no rings and no gems and
    // not a finish.
    if (tag == "FinishStrip") {
        n->AddComponent<BrokenFinishEffect>();
    } else if (tag == "Ground") {
        n->AddComponent<Ground>();
    } else {
        // As the stage's prefabs set it up for its tag.
        auto* o = n->AddComponent<SceneObject>();
        o->m_rings = tag == "Ring" ? 1 : 0;
        o->m_gems = tag == "Crystal" ? 1 : 0;
        o->m_isFinish = tag == "Finish";
    }
    return box;
}

// Leaves the hero in the "flying" state with the click released, which is where the tests that
// call this start from.
void Fly(FlightScene& s) {
    s.Press();
    s.Steps(40);
    s.Release();
    s.Steps(5);
}

TEST(HeroTriggers, EachTagHasItsOwnReaction) {
    struct Case {
        const char* tag;
        int rings;
        int gems;
        const char* outcome;
        const char* state;
        const char* sound;
        // Whether the thing's collider is still in the physics world after the reaction.
        bool otherStillOn;
    };
    // Pickups, the finish and the strip leave the world when met, while the ground and the tags
    // without a reaction stay. A null sound means that none of the four sounds may play.
    const Case cases[] = {
        {"Ring", 1, 0, "flying", "flying", "ring", false},
        {"Crystal", 0, 1, "flying", "flying", "jewel", false},
        {"Finish", 0, 0, "stage_finished", "finishing", "game_completed", false},
        {"Ground", 0, 0, "crashed", "ended", "4pok", true},
        {"FinishStrip", 0, 0, "flying", "flying", nullptr, false},
        {"Untagged", 0, 0, "flying", "flying", nullptr, true},
        {"Player", 0, 0, "flying", "flying", nullptr, true},
    };
    for (const Case& c : cases) {
        // A new scene for each case. Stats is a singleton, so the Crystal row's 0 rings, right
        // after the Ring row's 1, also needs the new scene to start the counts from zero.
        FlightScene s;
        Fly(s);
        Collider* other = Thing(s, c.tag);
        s.Steps(1);
        s.hero().OnTriggerEnter(*other);
        const Stats& stats = Stats::Instance();
        EXPECT_EQ(stats.rings(), c.rings) << c.tag;
        EXPECT_EQ(stats.gems(), c.gems) << c.tag;
        EXPECT_STREQ(s.game().Outcome(), c.outcome) << c.tag;
        EXPECT_STREQ(s.hero().StateName(), c.state) << c.tag;
        // Each sound is checked in each case, so a wrong extra sound fails as well as a missing
        // one: "Ring" wants 1 for "ring" and 0 for the other three. The null test comes first
        // because a std::string must not be built from a null pointer.
        for (const char* sound : {"ring", "jewel", "game_completed", "4pok"})
            EXPECT_EQ(s.Played(sound), c.sound && std::string(c.sound) == sound ? 1 : 0) << c.tag << " " << sound;
        EXPECT_EQ(other->IsInWorld(), c.otherStillOn) << c.tag;
        const bool triggerOn = s.hero().m_Trigger->GetNode()->ActiveInHierarchy();
        // The hero's own trigger stays on only while it flies, so it must be off after "finishing"
        // and "ended" alike.
        EXPECT_EQ(triggerOn, std::string(c.state) == "flying") << c.tag;
    }
}

TEST(HeroTriggers, ACrashReachesTheGameBeforeTheHerosFlagsChange) {
    FlightScene s;
    auto* screens = s.test().scene().CreateNode("ui")->AddComponent<RecordingScreens>();
    screens->hero = &s.hero();
    // The same object is given for both parts of the reference, since it is a Component and a
    // RunScreens at once.
    s.game().m_ui = Ref<RunScreens>::FromParts(screens, screens);
    Fly(s);
    // No step runs between this reading and the crash, so the velocity seen by the window can be
    // compared exactly.
    const glm::vec3 flying = s.BodyVelocityNow();
    s.hero().OnTriggerEnter(*Thing(s, "Ground"));
    // Stops the test here if no window opened, since the readings below would then be just their
    // starting values.
    ASSERT_EQ(screens->gameOvers, 1);
    EXPECT_FALSE(screens->gameOverFlagAtOpen);
    EXPECT_FALSE(screens->triggerOnAtOpen) << "the trigger goes off first";
    EXPECT_EQ(screens->velocityAtOpen, flying) << "the body still flies when the window opens";
    // The same call that opened the window has by now set the flag and stopped the body, with no
    // physics step in between.
    EXPECT_TRUE(s.hero().State().ended);
    EXPECT_EQ(s.BodyVelocityNow(), glm::vec3(0.0f));
}

TEST(HeroTriggers, AFinishAfterACrashIsIgnored) {
    FlightScene s;
    Fly(s);
    Collider* finish = Thing(s, "Finish");
    // The finish goes through a step before the crash, so its collider still being in the world at
    // the end says something about the hero's choice.
    s.Steps(1);
    s.hero().OnTriggerEnter(*Thing(s, "Ground"));
    s.hero().OnTriggerEnter(*finish);
    EXPECT_STREQ(s.game().Outcome(), "crashed");
    EXPECT_FALSE(s.hero().State().finishing);
    EXPECT_TRUE(finish->IsInWorld()) << "not checked";
    EXPECT_EQ(s.Played("game_completed"), 0);
}

TEST(HeroTriggers, AnOrdinaryFinishOpensTheRingCounterWithTheRingsPassedAndRequired) {
    FlightScene s;
    auto* screens = s.test().scene().CreateNode("ui")->AddComponent<RecordingScreens>();
    screens->hero = &s.hero();
    s.game().m_ui = Ref<RunScreens>::FromParts(screens, screens);
    Fly(s);
    s.hero().OnTriggerEnter(*Thing(s, "Ring"));
    s.hero().OnTriggerEnter(*Thing(s, "Finish"));
    EXPECT_EQ(screens->ringCounters, 1);
    // One ring was passed just above, and this scene requires none.
    EXPECT_EQ(screens->ringCounter, glm::ivec2(1, 0));
    // It glides on by itself: up to 50 forward, never rising by velocity, lifted a little every step.
    const float z = s.hero().HeroPosition().z;
    // A step is 0.02 s, so this is one second of gliding. The 15 units asked for stay well under
    // the 50 so that the test does not depend on how fast the hero gathers speed.
    s.Steps(50);
    EXPECT_GT(s.hero().HeroPosition().z, z + 15.0f);
    EXPECT_LE(s.BodyVelocityNow().y, 0.0f);
    EXPECT_STREQ(s.hero().StateName(), "finishing");
}

// The real hero trigger and a ring of the stages, flown through in straight lines.
class RingPass : public ::testing::Test {
protected:
    // Built from the stage's own prefab, so the collider's size and set-up are the ones the game
    // uses.
    Node* Ring(const glm::vec3& at) {
        Node* ring = s.test().scene().Instantiate(s.test().engine().Templates().Get("prefabs/ring.json"));
        ring->SetPosition(at);
        return ring;
    }
    // With gravity off the velocity set once holds a straight line, and the distance is close to
    // speed times steps times 0.02 s.
    void Glide(const glm::vec3& velocity, int steps) {
        s.body().SetUseGravity(false);
        s.body().SetVelocity(velocity);
        s.Steps(steps);
    }
    FlightScene s;
};

TEST_F(RingPass, ARingCountsOncePerPassAndNotOnTheWayBack) {
    Node* ring = Ring({0, 30, 6});
    // About 14.4 units at 0.24 a step, which carries the hero well past the ring at z 6.
    Glide({0, 0, 12}, 60);
    EXPECT_EQ(Stats::Instance().rings(), 1);
    EXPECT_EQ(s.Played("ring"), 1);
    // The ring's collider has left the world, which is why the way back cannot count it again.
    EXPECT_FALSE(ring->GetComponent<BoxCollider>()->IsInWorld());
    Glide({0, 0, -12}, 60);
    EXPECT_LT(s.hero().HeroPosition().z, 0.0f) << "back through it";
    EXPECT_EQ(Stats::Instance().rings(), 1);
}

TEST_F(RingPass, AThinRingIsNotMissedBetweenTwoStepsAtSpeed) {
    // 1.8 units a step: the steps end 0.9 before and after the ring, clear of it both times.
    Ring({0, 30, 9.9f});
    // From z 0 the fifth step ends at 9.0 and the sixth at 10.8, with the ring at 9.9 between
    // them. Looking for overlaps only where steps end would miss it, so the contact has to be
    // found along the movement.
    Glide({0, 0, 90}, 12);
    EXPECT_GT(s.hero().HeroPosition().z, 15.0f);
    EXPECT_EQ(Stats::Instance().rings(), 1);
    EXPECT_EQ(s.Played("ring"), 1);
}

}  // namespace
