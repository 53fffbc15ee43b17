/*
 * Loads physics components from scene text and checks that the fields arrive, then that a copied
 * node tree works on its own. The fixture writes the text to a temporary file and has SceneLoader
 * fill the test engine's scene from it before each test. One test reads the settings back before
 * any step; the other instantiates the ragdoll, lets one limb of the copy go and compares it with
 * the original.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

namespace {

// Positions in the text are relative to the parent: "lower" at y -1 under "ragdoll" at (4, 5, 0)
// stands at (4, 4, 0) in the world. The hinge names its partner by a path from the scene root.
constexpr const char* SceneText = R"({"nodes": [
  {"name": "hero", "position": [0, 5, 0], "components": [
     {"type": "RigidBody", "m_mass": 2, "m_drag": 0.5, "m_angularDrag": 0.1, "m_useGravity": false,
      "m_isKinematic": true, "m_freezeRotation": true}],
   "children": [{"name": "sensor", "components": [
     {"type": "BoxCollider", "m_isTrigger": true, "m_size": [0.2, 0.3, 0.4], "m_center": [0, 0.1, 0],
      "m_friction": 0.2, "m_bounciness": 0.7}]}]},
  {"name": "ragdoll", "position": [4, 5, 0], "children": [
     {"name": "upper", "components": [{"type": "RigidBody", "m_isKinematic": true},
                                      {"type": "SphereCollider", "m_radius": 0.25}]},
     {"name": "lower", "position": [0, -1, 0], "components": [
        {"type": "RigidBody", "m_isKinematic": true},
        {"type": "CapsuleCollider", "m_radius": 0.1, "m_height": 0.8, "m_direction": "Z"},
        {"type": "HingeJoint", "m_connectedBody": "ragdoll/upper", "m_anchor": [0, 0.5, 0], "m_axis": [0, 0, 1],
         "m_useLimits": true, "m_lowerLimit": -30, "m_upperLimit": 60, "m_enableCollision": true}]}]}
]})";

class PhysicsSceneData : public ::testing::Test {
protected:
    void SetUp() override {
        dir = TestEngine::MakeTempDir("updraft-physics");
        const std::string file = dir + "/scene.json";
        // The stream is a temporary, closed at the end of this statement, so the text is on file
        // before the loader opens it.
        std::ofstream(file) << SceneText;
        SceneLoader(t.engine().Templates()).LoadInto(t.scene(), file);
    }
    // Runs before the members are destroyed, so the folder goes while the engine still exists.
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    TestEngine t{false};
};

TEST_F(PhysicsSceneData, ScenesSetEveryPhysicsField) {
    auto* body = t.scene().FindByName("hero")->GetComponent<RigidBody>();
    EXPECT_EQ(body->Mass(), 2.0f);
    EXPECT_EQ(body->Drag(), 0.5f);
    EXPECT_EQ(body->AngularDrag(), 0.1f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(body->FreezeRotation());
    auto* sensor = t.scene().FindByName("sensor")->GetComponent<BoxCollider>();
    EXPECT_TRUE(sensor->IsTrigger());
    EXPECT_EQ(sensor->Size(), glm::vec3(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(sensor->Center(), glm::vec3(0, 0.1f, 0));
    EXPECT_EQ(sensor->Friction(), 0.2f);
    EXPECT_EQ(sensor->Bounciness(), 0.7f);
    auto* capsule = t.scene().FindByName("lower")->GetComponent<CapsuleCollider>();
    // The direction is written as "Z" in the text and read back as the axis index 2.
    EXPECT_EQ(capsule->Direction(), 2);
    EXPECT_EQ(capsule->Height(), 0.8f);
    EXPECT_EQ(t.scene().FindByName("upper")->GetComponent<SphereCollider>()->Radius(), 0.25f);
    auto* hinge = t.scene().FindByName("lower")->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge->ConnectedBody(), t.scene().FindByName("upper")->GetComponent<RigidBody>());
    EXPECT_EQ(hinge->Anchor(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(hinge->Axis(), glm::vec3(0, 0, 1));
    EXPECT_TRUE(hinge->UseLimits());
    EXPECT_EQ(hinge->LowerLimit(), -30.0f);
    EXPECT_EQ(hinge->UpperLimit(), 60.0f);
    EXPECT_TRUE(hinge->EnableCollision());
    // The sensor has no body of its own; its attachment is checked after a step has run.
    t.Frames(1, 0.02f);
    EXPECT_EQ(sensor->AttachedRigidBody(), body) << "a child's collider belongs to the parent's body";
}

TEST_F(PhysicsSceneData, CopiesTakeTheSettingsAndGetBodiesOfTheirOwn) {
    Node* ragdoll = t.scene().FindByName("ragdoll");
    // The quaternion takes w first, so this is no rotation. The copy stands 8 units from the
    // original, out of reach of its limbs.
    Node* copy = t.scene().Instantiate(*ragdoll, {-4, 5, 0}, glm::quat(1, 0, 0, 0));
    t.Frames(1, 0.02f);
    auto* lower = copy->FindChild("lower")->GetComponent<RigidBody>();
    auto* hinge = copy->FindChild("lower")->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge->ConnectedBody(), copy->FindChild("upper")->GetComponent<RigidBody>())
        << "the reference follows the copy";
    EXPECT_TRUE(hinge->IsBuilt());
    EXPECT_EQ(hinge->UpperLimit(), 60.0f);
    EXPECT_TRUE(lower->IsKinematic());
    // Equal settings are not enough: two components sharing one physics body would move together.
    EXPECT_NE(lower->Body(), ragdoll->FindChild("lower")->GetComponent<RigidBody>()->Body());

    // Only the lower limb is let go; the upper one stays kinematic and holds the hinge still. The
    // push along x turns the limb about the hinge's z axis.
    lower->SetKinematic(false);
    lower->SetVelocity({2, 0, 0});
    t.Frames(20, 0.02f);
    EXPECT_GT(std::abs(copy->FindChild("lower")->Position().x + 4.0f), 0.1f) << "the copy's limb swings";
    // The limb starts at (-4, 4, 0) and its anchor is 0.5 above, so the anchor has to stay at (-4,
    // 4.5, 0) however far the limb has swung.
    EXPECT_NEAR(glm::length(copy->FindChild("lower")->TransformPoint({0, 0.5f, 0}) - glm::vec3(-4, 4.5f, 0)), 0, 0.05f)
        << "on its hinge";
    EXPECT_EQ(ragdoll->FindChild("lower")->Position(), glm::vec3(4, 4, 0)) << "the original stays kinematic";
}

}  // namespace
