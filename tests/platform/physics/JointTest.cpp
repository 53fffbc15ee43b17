#include <type_traits>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// A bob hangs from a kinematic hook by a joint at its top end; kinematic at
// first, as a flying ragdoll is, then let go.
template <class J>
class Joints : public ::testing::Test {
protected:
    void SetUp() override {
        hook = Block("hook", {0, 5, 0}, glm::vec3(0.2f));
        hook->AddComponent<RigidBody>()->SetKinematic(true);
        bob = Block("bob", {0, 4.5f, 0}, {0.2f, 1.0f, 0.2f});
        body = bob->AddComponent<RigidBody>();
        body->SetKinematic(true);
        joint = bob->AddComponent<J>();
        joint->SetConnectedBody(hook->GetComponent<RigidBody>());
        joint->SetAnchor({0, 0.5f, 0});
        // A hinge across the swing; a cone twists along the bone and swings across it.
        joint->SetAxis(std::is_same_v<J, HingeJoint> ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    Node* Block(const char* name, const glm::vec3& at, const glm::vec3& size) {
        Node* n = t.scene().CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<BoxCollider>()->SetSize(size);
        return n;
    }
    float Gap() const { return glm::length(bob->TransformPoint({0, 0.5f, 0}) - hook->Position()); }

    TestEngine t{false};
    Node* hook = nullptr;
    Node* bob = nullptr;
    RigidBody* body = nullptr;
    J* joint = nullptr;
};

using Kinds = ::testing::Types<HingeJoint, ConeTwistJoint>;
TYPED_TEST_SUITE(Joints, Kinds);

TYPED_TEST(Joints, HoldTheBobAtTheAnchorOnceItTurnsDynamic) {
    this->t.Frames(5, 0.02f);
    EXPECT_TRUE(this->joint->IsBuilt());
    EXPECT_EQ(this->bob->Position(), glm::vec3(0, 4.5f, 0)) << "kinematic ends: the joint rests";

    this->body->SetKinematic(false);
    this->body->SetVelocity({0, 0, 3});
    this->body->SetAngularVelocity({2, 0, 2});
    float widest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        this->t.Frames(1, 0.02f);
        widest = std::max(widest, std::abs(this->bob->Position().z));
        ASSERT_LT(this->Gap(), 0.05f) << "step " << i;
    }
    EXPECT_GT(widest, 0.3f) << "it swung";
}

// A ragdoll's joints are made once, from the model's pose; the bones leave
// the world while the model is posed and come back at a crash. The joint
// pulls the bob back to its anchor from where the pose left it.
TYPED_TEST(Joints, KeepTheirRestPoseWhileTheBobIsOutOfTheWorld) {
    this->t.Frames(2, 0.02f);
    ASSERT_TRUE(this->joint->IsBuilt());
    this->body->SetSimulated(false);
    this->t.Frames(2, 0.02f);
    EXPECT_TRUE(this->joint->IsBuilt()) << "kept, not remade";
    this->bob->SetPosition({0.6f, 4.2f, 0});
    this->t.Frames(2, 0.02f);
    EXPECT_EQ(this->bob->Position(), glm::vec3(0.6f, 4.2f, 0)) << "out of the world nothing moves it";

    this->body->SetSimulated(true);
    this->body->SetKinematic(false);
    this->t.Frames(60, 0.02f);
    EXPECT_LT(this->Gap(), 0.05f) << "held at the anchor it was made with";
}

TEST(HingeJoints, TurnOnlyAboutTheirAxis) {
    TestEngine t{false};
    Node* hook = t.scene().CreateNode("hook");
    hook->SetPosition({0, 5, 0});
    hook->AddComponent<RigidBody>()->SetKinematic(true);
    Node* bob = t.scene().CreateNode("bob");
    bob->SetPosition({0, 4.5f, 0});
    bob->AddComponent<BoxCollider>()->SetSize({0.2f, 1.0f, 0.2f});
    auto* body = bob->AddComponent<RigidBody>();
    auto* hinge = bob->AddComponent<HingeJoint>();
    hinge->SetConnectedBody(hook->GetComponent<RigidBody>());
    hinge->SetAnchor({0, 0.5f, 0});
    hinge->SetAxis({1, 0, 0});
    hinge->SetLimits(true, -30, 30);
    body->SetAngularVelocity({6, 3, 3});
    for (int i = 0; i < 100; ++i) {
        t.Frames(1, 0.02f);
        ASSERT_GT(glm::dot(bob->Right(), glm::vec3(1, 0, 0)), 0.99f) << "step " << i;
        const float swing = glm::degrees(std::atan2(bob->Up().z, bob->Up().y));
        ASSERT_LT(std::abs(swing), 36.0f) << "step " << i;
    }
}

}  // namespace
