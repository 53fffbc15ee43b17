/*
 * Checks how a rigid body answers to forces, drag, gravity, kinematic moves, node moves, leaving
 * the simulation and explosions. The tests set a body up, run a counted number of fixed steps and
 * compare velocity and position with values worked out by hand. Calls such as AddForce and
 * MovePosition only show their result after a step, so the order of call, step and check matters.
 * Nodes and bodies influence each other in both directions: a step moves the node with its body,
 * while a node placed by code takes its body along.
 */
#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// The expected values are computed from this same step length, so it can be changed without
// rewriting them as long as the step counts still fit.
constexpr float Dt = 0.02f;

class Bodies : public ::testing::Test {
protected:
    // The body gets no collider, so nothing can touch it and only the forces under test change its
    // motion.
    RigidBody* Body(const std::string& name, const glm::vec3& at, Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetPosition(at);
        return n->AddComponent<RigidBody>();
    }
    Node* Block(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<BoxCollider>()->SetSize(size);
        return n;
    }
    void Steps(int n) { t.Frames(n, Dt); }

    // Has to stay above the reference below, which is initialised from it; members are built in
    // order of declaration.
    TestEngine t{false};
    Scene& scene = t.scene();
};

struct ForceCase {
    ForceMode mode;
    float mass;
    glm::vec3 input;
    glm::vec3 change;  // the velocity change over the step
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ForceCase. The names are indexed by the enum's value and must keep its order.
void PrintTo(const ForceCase& c, std::ostream* out) {
    const char* names[] = {"Force", "Impulse", "Acceleration", "VelocityChange"};
    const int mode = static_cast<int>(c.mode);
    *out << (mode >= 0 && mode < 4 ? names[mode] : "mode ?") << " (" << c.input.x << ", " << c.input.y << ", " << c.input.z
         << ") on mass " << c.mass;
}

class ForceModes : public Bodies, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsDocumentedForOneStepOnly) {
    const ForceCase c = GetParam();
    RigidBody* body = Body("body", {0, 0, 0});
    // Gravity would add to the y velocity that is compared below.
    body->SetUseGravity(false);
    body->SetMass(c.mass);
    body->SetVelocity({0, 1, 0});
    body->AddForce(c.input, c.mode);
    EXPECT_EQ(body->Velocity(), glm::vec3(0, 1, 0)) << "forces act in the step, not at once";
    Steps(1);
    const glm::vec3 expected = glm::vec3(0, 1, 0) + c.change;
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, expected.y, 1e-4f);
    // No force is added before this second step, so a force that was not cleared would show up as
    // a further change.
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, expected.x, 1e-4f) << "nothing carries over to the next step";
}

// Force counts both time and mass: 10 * 0.02 / 2 = 0.1. Impulse drops the time, 10 / 4 = 2.5;
// Acceleration drops the mass, 10 * 0.02 = 0.2; VelocityChange drops both and gives the full 10.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 2, {10, 0, 0}, {10 * Dt / 2, 0, 0}},
                                           ForceCase{ForceMode::Force, 4, {10, 0, 0}, {10 * Dt / 4, 0, 0}},
                                           ForceCase{ForceMode::Impulse, 2, {10, 0, 0}, {5, 0, 0}},
                                           ForceCase{ForceMode::Impulse, 4, {10, 0, 0}, {2.5f, 0, 0}},
                                           ForceCase{ForceMode::Acceleration, 4, {10, 0, 0}, {10 * Dt, 0, 0}},
                                           ForceCase{ForceMode::VelocityChange, 4, {10, 0, 0}, {10, 0, 0}}));

TEST_F(Bodies, ImpulsesAddUpWithAVelocitySetInTheSameStep) {
    RigidBody* body = Body("body", {0, 0, 0});
    body->SetUseGravity(false);
    body->AddForce({0, 0, 3}, ForceMode::Impulse);
    // Set after the impulse was queued: the new velocity must not discard it. An impulse of 3
    // becoming a speed of 3 also relies on a new body having mass 1.
    body->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->Velocity().z, 3.0f, 1e-5f);
}

TEST_F(Bodies, DragTakesDragTimesStepOffTheVelocityEachStep) {
    RigidBody* body = Body("body", {0, 0, 0});
    body->SetUseGravity(false);
    body->SetDrag(5);
    body->SetVelocity({10, 0, 0});
    Steps(1);
    // Each step multiplies the speed by 1 - 5 * 0.02 = 0.9, giving 9 and then 8.1. An exponential
    // decay would give about 9.05 after one step and fail the tolerance.
    EXPECT_NEAR(body->Velocity().x, 10 * (1 - 5 * Dt), 1e-3f);
    Steps(1);
    EXPECT_NEAR(body->Velocity().x, 10 * (1 - 5 * Dt) * (1 - 5 * Dt), 1e-3f);
}

TEST_F(Bodies, GravitySwitchesPerBody) {
    RigidBody* falling = Body("falling", {0, 0, 0});
    RigidBody* floating = Body("floating", {5, 0, 0});
    floating->SetUseGravity(false);
    Steps(10);
    // Ten steps of 0.02 give -9.81 * 0.2 = -1.962, which holds only while a new body has no drag.
    EXPECT_NEAR(falling->Velocity().y, -9.81f * 10 * Dt, 1e-3f);
    EXPECT_LT(falling->GetNode()->Position().y, -0.1f) << "the node follows the body";
    EXPECT_EQ(floating->Velocity(), glm::vec3(0.0f));
    EXPECT_EQ(floating->GetNode()->Position(), glm::vec3(5, 0, 0));

    Steps(200);  // long enough for an untouched body to fall asleep
    // Switching gravity on has to wake the body, or the single step below would leave its speed at
    // zero.
    floating->SetUseGravity(true);
    Steps(1);
    EXPECT_NEAR(floating->Velocity().y, -9.81f * Dt, 1e-3f);
}

TEST_F(Bodies, KinematicMoveCarriesABodyRestingOnItWhileTeleportingDoesNot) {
    for (const bool move : {true, false}) {
        SCOPED_TRACE(move ? "MovePosition" : "node set by code");
        // The first pair of nodes stays in the scene, so the second run takes place 50 units away
        // from it.
        const glm::vec3 origin(move ? 0.0f : 50.0f, 0.0f, 0.0f);
        Node* platform = Block("platform", origin, {6, 0.5f, 6});
        RigidBody* deck = platform->AddComponent<RigidBody>();
        deck->SetKinematic(true);
        // The platform's top is at y 0.25 and the crate's half height is 0.5, so it starts just in
        // contact.
        Node* crate = Block("crate", origin + glm::vec3(0, 0.75f, 0), glm::vec3(1.0f));
        crate->AddComponent<RigidBody>();
        Steps(25);  // settle
        const glm::vec3 start = crate->Position();
        for (int i = 1; i <= 100; ++i) {
            // Steps of 0.02 add up to 2 units over the run. The platform reaches 3 units from its
            // middle, so a crate left behind still has its whole base on it at the end.
            const glm::vec3 target = origin + glm::vec3(i * 0.02f, 0, 0);
            if (move)
                deck->MovePosition(target);
            else
                platform->SetPosition(target);
            Steps(1);
            ASSERT_NEAR(platform->Position().x, target.x, 1e-4f);
        }
        const float carried = crate->Position().x - start.x;
        if (move)
            EXPECT_NEAR(carried, 2.0f, 0.15f);
        else
            EXPECT_NEAR(carried, 0.0f, 0.15f);
        EXPECT_NEAR(crate->Position().y, start.y, 0.05f) << "still on the platform";
        if (!move) continue;
        const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        deck->MoveRotation(turned);
        Steps(1);
        // The absolute value is needed because a quaternion and its negative are the same
        // rotation.
        EXPECT_GT(std::abs(glm::dot(platform->Rotation(), turned)), 0.9999f) << "the node ends where the move did";
    }
}

TEST_F(Bodies, CodeMovesTeleportTheBodyAndParentsCarryOnlyKinematicBodies) {
    RigidBody* flying = Body("flying", {0, 0, 0});
    flying->SetUseGravity(false);
    flying->SetVelocity({1, 0, 0});
    Steps(1);
    flying->GetNode()->SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_NEAR(flying->Position().x, Dt, 1e-4f) << "placed, then moved on at the same velocity";
    EXPECT_NEAR(flying->Position().y, 10.0f, 1e-4f);

    Node* parent = scene.CreateNode("parent");
    RigidBody* carried = Body("carried", {0, 0, 0}, parent);
    carried->SetKinematic(true);
    RigidBody* free = Body("free", {3, 0, 0}, parent);
    free->SetUseGravity(false);
    // Lets both bodies join the world at their first places before the parent moves.
    Steps(1);
    parent->SetPosition({0, 0, 7});
    Steps(1);
    EXPECT_NEAR(carried->Position().z, 7.0f, 1e-4f) << "a kinematic body goes with its parent";
    EXPECT_NEAR(free->Position().z, 0.0f, 1e-4f) << "a dynamic body keeps its place in the world";
    // Moving the parent also shifts this child node by 7, so the step has to put the node back to
    // where its dynamic body is.
    EXPECT_NEAR(free->GetNode()->Position().z, 0.0f, 1e-4f);
}

// A body kept out of the simulation is not in the world at all: what falls
// passes it, no query finds its colliders (its triggers neither), and it
// joins again where its node is.
TEST_F(Bodies, OneOutOfTheSimulationMeetsNothingUntilItJoinsAgain) {
    Node* deckNode = Block("deck", {0, 0, 0}, {4, 0.5f, 4});
    RigidBody* deck = deckNode->AddComponent<RigidBody>();
    deck->SetKinematic(true);
    Node* sensor = Block("sensor", {0, 2, 0}, glm::vec3(1.0f));
    sensor->SetParent(deckNode);
    sensor->GetComponent<BoxCollider>()->SetTrigger(true);
    Steps(1);
    deck->SetSimulated(false);
    RigidBody* ball = Body("ball", {0, 3, 0});
    ball->GetNode()->AddComponent<SphereCollider>()->SetRadius(0.25f);
    Steps(50);
    EXPECT_LT(ball->Position().y, -1.0f) << "fell through the deck";
    RaycastHit hit;
    // By now the ball has fallen about 5 units and is near y -2, within the ray's range. The ray
    // passes 0.28 from its axis, more than the radius of 0.25, so an empty result is right even
    // with triggers asked for.
    EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10, Layers::AllLayers, hit, true));
    EXPECT_FALSE(deckNode->GetComponent<BoxCollider>()->IsInWorld());
    EXPECT_FALSE(sensor->GetComponent<BoxCollider>()->IsInWorld());

    // Moved while out of the world; the sensor goes along as a child, to y -8. The ray that
    // follows comes before any step, so rejoining must take effect at once.
    deckNode->SetPosition({0, -10, 0});
    deck->SetSimulated(true);
    ASSERT_TRUE(Physics::Raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 30, Layers::AllLayers, hit, true));
    EXPECT_EQ(hit.node, sensor) << "its trigger is back";
    // At 1.8 from the axis the ray clears the sensor, which reaches 0.5, and meets the deck, which
    // reaches 2. The deck's top is at -10 + 0.25 = -9.75.
    ASSERT_TRUE(Physics::Raycast({1.8f, 5, 1.8f}, {0, -1, 0}, 30, Layers::AllLayers, hit));
    EXPECT_EQ(hit.node, deckNode);
    EXPECT_NEAR(hit.point.y, -9.75f, 1e-3f) << "where its node was put";
    Steps(60);
    EXPECT_NEAR(ball->Position().y, -9.5f, 0.05f) << "resting on it";
}

TEST_F(Bodies, ExplosionPushesAwayFromALoweredCentreAndFadesWithDistance) {
    const glm::vec3 centre(0, 0, 0);
    struct Case {
        glm::vec3 at;
        glm::vec3 change;
    };
    // The push weakens with distance from the true centre: 10 * (1 - 1 / 5) = 8. Its direction
    // comes from a centre lowered by 1, so from (0, -1, 0) to (1, 0, 0) it splits evenly into x
    // and y. The body at 6 is beyond the radius and gets nothing.
    const float s = 8.0f / std::sqrt(2.0f);  // force 10, 1 of radius 5 away, lifted by 1
    for (const Case c : {Case{{1, 0, 0}, {s, s, 0}}, Case{{-1, 0, 0}, {-s, s, 0}}, Case{{6, 0, 0}, {0, 0, 0}}}) {
        RigidBody* body = Body("body", c.at);
        body->SetUseGravity(false);
        body->AddExplosionForce(10, centre, 5, 1, ForceMode::Impulse);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.change.x, 1e-3f) << "at " << c.at.x;
        EXPECT_NEAR(body->Velocity().y, c.change.y, 1e-3f) << "at " << c.at.x;
        scene.Destroy(body->GetNode());
    }
}

}  // namespace
