/*
 * Checks how many rings a stage demands before the run may go on, and which multiplier zone
 * decides the crystal prize. Both fixtures build small scenes by hand: one fills stages with
 * tagged trigger boxes and reads the counter, the other sends a moving body through zones and
 * reads the game's multiplier. The ring counter is shared by the whole program, so it has to be
 * reset before a new count is taken.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/Stats.h"
#include "game/Game.h"
#include "game/MultiplyScore.h"
#include "game/RingCounter.h"
#include "level/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/TestEngine.h"

namespace {

class Rings : public ::testing::Test {
protected:
    void SetUp() override { RingCounter::Reset(); }
    // A stage object with `count` rings, active or not.
    Node* Stage(const std::string& name, int count, bool active) {
        Node* stage = t.scene().CreateNode(name);
        // Children are added while the stage is off, so a stage asked for as inactive never has
        // its rings in play, and an active one comes up complete.
        stage->SetActive(false);
        for (int i = 0; i < count; ++i) {
            Node* ring = t.scene().CreateNode("ring", stage);
            ring->SetTag("Ring");
            ring->AddComponent<BoxCollider>()->SetTrigger(true);
            ring->AddComponent<SceneObject>();
        }
        // Built just like a ring apart from its tag, so counting it would show up as one ring too
        // many.
        Node* crystal = t.scene().CreateNode("crystal", stage);  // not a ring
        crystal->SetTag("Crystal");
        crystal->AddComponent<BoxCollider>()->SetTrigger(true);
        crystal->AddComponent<SceneObject>();
        stage->SetActive(active);
        return stage;
    }
    TestEngine t{false};
};

TEST_F(Rings, AllButTwoAreRequiredAndNeverBelowZero) {
    struct Case {
        int rings, required;
    };
    // Two rings may be missed: 10 ask for 8 and 3 for 1, while 1 and 0 stop at 0 instead of going
    // to -1 and -2.
    for (const Case& c : {Case{10, 8}, Case{3, 1}, Case{2, 0}, Case{1, 0}, Case{0, 0}}) {
        // Stages of earlier cases stay active in the same scene, so their rings must be dropped
        // from the count first.
        RingCounter::Reset();
        Stage("stage" + std::to_string(c.rings), c.rings, true);
        EXPECT_EQ(RingCounter::GetRingsCount(), c.required) << c.rings << " rings";
        Stats::Instance().rings(0);
        EXPECT_EQ(RingCounter::CanContinue(), c.required == 0);
    }
}

TEST_F(Rings, OnlyTheActiveStagesRingsCountAndReenablingDoesNotCountTwice) {
    Node* active = Stage("active", 5, true);
    Stage("inactive", 7, false);
    EXPECT_EQ(RingCounter::Registered(), 5u);
    active->SetActive(false);
    active->SetActive(true);  // a restart of the stage
    EXPECT_EQ(RingCounter::Registered(), 5u);
    // Five registered less the two that may be missed; 2 collected is then one short and 3 is just
    // enough.
    EXPECT_EQ(RingCounter::GetRingsCount(), 3);
    Stats::Instance().rings(2);
    EXPECT_FALSE(RingCounter::CanContinue());
    Stats::Instance().rings(3);
    EXPECT_TRUE(RingCounter::CanContinue());
}

// Multiplier zones along a line, and a body that flies through them.
class Zones : public ::testing::Test {
protected:
    void SetUp() override {
        Node* gameNode = t.scene().CreateNode("game");
        gameNode->SetActive(false);
        game = gameNode->AddComponent<Game>();
    }
    void Zone(float z, int multiply) {
        Node* n = t.scene().CreateNode("zone");
        n->SetPosition({0, 0, z});
        n->AddComponent<BoxCollider>()->SetTrigger(true);
        n->AddComponent<MultiplyScore>()->m_multiiply = multiply;
    }
    void FlyThrough(const std::string& tag) {
        Node* flyer = t.scene().CreateNode("flyer");
        flyer->SetTag(tag);
        flyer->SetPosition({0, 0, -2});
        auto* body = flyer->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        flyer->AddComponent<BoxCollider>()->SetTrigger(true);
        body->SetVelocity({0, 0, 10});
        // 90 frames of 0.02 s are 1.8 s, which at 10 units a second carries the body from z = -2
        // to about 16, past the zones at 2 and 6.
        t.Frames(90, 0.02f);
    }
    TestEngine t{false};
    Game* game = nullptr;
};

// The zones are met in the order 3, then 2, so overwriting leaves 2 where multiplying would give
// 6. The untagged body flies first, while the prize is still 1, so any effect it had would show.
TEST_F(Zones, TheLastZoneEnteredWinsAndOnlyThePlayerCounts) {
    Zone(2, 3);
    Zone(6, 2);
    FlyThrough("Untagged");
    EXPECT_EQ(game->m_gemMultiplyPrize, 1);
    FlyThrough("Player");
    EXPECT_EQ(game->m_gemMultiplyPrize, 2) << "overwritten, not multiplied";
}

}  // namespace
