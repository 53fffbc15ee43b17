/*
 * Checks how a run starts, crashes and begins again, on the real hero in the flight scene. The
 * tests press and step the scene, force a crash by handing the hero a ground trigger, and then
 * look at the bodies, animators and bones. The ragdoll test takes its rest pose first and compares
 * against it after the restart, so its stages depend on their order.
 */
#include <vector>

#include <gtest/gtest.h>

#include "FlightScene.h"
#include "game/Game.h"
#include "hero/Hero.h"
#include "level/Ground.h"
#include "platform/anim/Animator.h"
#include "platform/anim/PoseRig.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

class Listener : public Component {};

struct BonePose {
    Node* node;
    glm::vec3 position;
    glm::quat rotation;
};

std::vector<RigidBody*> RagdollBodies(Hero& hero) {
    std::vector<RigidBody*> out;
    hero.m_ragdollRoot->GetComponentsInChildren<RigidBody>(out, true);
    return out;
}

// Calls the trigger handler directly, so the crash does not depend on where the hero is or how it
// flies. The step in between comes after the new node is complete and before the hero meets it.
void Crash(FlightScene& s) {
    Node* ground = s.test().scene().CreateNode("spot");
    ground->SetTag("Ground");
    ground->AddComponent<BoxCollider>()->SetTrigger(true);
    ground->AddComponent<Ground>();
    s.Steps(1);
    s.hero().OnTriggerEnter(*ground->GetComponent<BoxCollider>());
}

TEST(HeroLifecycle, PressesAfterTheFirstOnlyChangeTheTouch) {
    FlightScene s;
    s.Press();
    s.Steps(30);
    // 30 steps of 0.02 s make 0.6 s, past the jump that follows a press by 0.35 s, so a second
    // jump would show as a y speed above this one.
    const glm::vec3 v = s.BodyVelocityNow();
    s.Release();
    s.Press();
    s.Steps(1);
    EXPECT_TRUE(s.hero().State().pressed);
    EXPECT_LT(s.BodyVelocityNow().y, v.y) << "no second jump";
    // With the step above this makes 21 steps, or 0.42 s since the second press: long enough for a
    // jump delayed by 0.35 s to show.
    s.Steps(20);
    EXPECT_LT(s.BodyVelocityNow().y, v.y);
}

// At a crash the ragdoll takes over: thrown forward, then falling and
// tumbling under gravity with its joints holding; a reset makes it the
// posed, kinematic model again at the start. Until the crash its bodies
// meet nothing, so they stay out of the world.
TEST(HeroLifecycle, ACrashThrowsTheRagdollAndAResetGathersItUp) {
    FlightScene s;
    Hero& hero = s.hero();
    std::vector<BonePose> rest;
    // Local positions, since the hero flies off in between: at the end they can be compared
    // without regard to where it stands.
    for (RigidBody* b : RagdollBodies(hero)) rest.push_back({b->GetNode(), b->GetNode()->LocalPosition(), b->GetNode()->LocalRotation()});
    // The loops below would pass on an empty list, so the test first makes sure that there are
    // bones to check.
    ASSERT_GE(rest.size(), 8u);
    int told = 0;
    // Adds one just when the sender is this very hero, so the count of 1 below checks both who
    // called and how often.
    Hero::AddPlayerIsDie(s.test().scene().CreateNode("listener")->AddComponent<Listener>(),
                         [&](Hero& sender) { told += &sender == &hero; });

    s.ground().SetActive(false);  // room to fall
    s.Press();
    s.Steps(45);
    for (RigidBody* b : RagdollBodies(hero)) {
        EXPECT_FALSE(b->Simulated()) << b->GetNode()->Name() << " in the world in flight";
        EXPECT_FALSE(b->GetNode()->GetComponent<Collider>()->IsInWorld()) << b->GetNode()->Name();
    }
    s.Release();
    Crash(s);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(hero.m_animatorHero->IsEnabled());
    EXPECT_FALSE(hero.m_animatorHero->GetNode()->GetComponent<PoseRig>()->IsEnabled());
    Node* hips = hero.m_ragdollRoot.Get();
    // Taken before any step runs after the crash, so that the fall and the throw are measured from
    // where they began.
    const glm::vec3 at = hips->Position();
    s.Steps(2);
    for (RigidBody* b : RagdollBodies(hero)) {
        EXPECT_FALSE(b->IsKinematic());
        EXPECT_TRUE(b->Simulated());
        EXPECT_NEAR(b->Velocity().z, 10.0f, 1.0f) << b->GetNode()->Name() << " thrown forward";
    }
    // At about 10 forward a second, 1.2 s carry the hips some 12 ahead; the bound of 8 leaves room
    // for speed lost in the tumbling.
    s.Steps(60);
    EXPECT_LT(hips->Position().y, at.y - 3.0f) << "falling";
    EXPECT_GT(hips->Position().z, at.z + 8.0f);
    EXPECT_GT(glm::length(hips->GetComponent<RigidBody>()->AngularVelocity()), 1.0f) << "tumbling";
    // The hips are the ragdoll's root and have no parent bone to come apart from.
    for (RigidBody* b : RagdollBodies(hero))
        if (b->GetNode() != hips) {
            // Each bone's pivot stays where its joint sits on the parent bone.
            Node* bone = b->GetNode();
            for (const BonePose& p : rest) {
                if (p.node != bone) continue;
                EXPECT_LT(glm::length(bone->Parent()->TransformPoint(p.position) - bone->Position()), 0.1f)
                    << bone->Name() << " came apart";
            }
        }
    const glm::vec3 crashedAt = hero.HeroPosition();
    EXPECT_EQ(s.BodyVelocityNow(), glm::vec3(0.0f)) << "the hero's own body stays where it crashed";

    s.game().Restart();
    s.Steps(2);
    EXPECT_NE(hero.HeroPosition(), crashedAt);
    EXPECT_EQ(hero.HeroPosition(), glm::vec3(0, 30, 0));
    EXPECT_STREQ(hero.StateName(), "waiting");
    EXPECT_TRUE(hero.m_Trigger->GetNode()->ActiveInHierarchy());
    EXPECT_TRUE(hero.m_animatorHero->GetNode()->GetComponent<PoseRig>()->IsEnabled());
    for (RigidBody* b : RagdollBodies(hero)) {
        EXPECT_TRUE(b->IsKinematic()) << b->GetNode()->Name();
        EXPECT_FALSE(b->Simulated()) << b->GetNode()->Name();
    }
    // The hips rest at the hero's own position, so after the reset they are back at its start, 30
    // up.
    EXPECT_LT(glm::length(hips->Position() - glm::vec3(0, 30, 0)), 1e-4f);
    for (const BonePose& p : rest) EXPECT_LT(glm::length(p.node->LocalPosition() - p.position), 1e-4f) << p.node->Name();
}

}  // namespace
