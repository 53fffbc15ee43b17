/*
 * Checks ray casts and sphere overlaps against a small fixed scene: which collider is reported,
 * and how range, layer mask and the trigger flag change the answer. The fixture stacks ground,
 * crate and trigger box on the y axis, with a ball to the side, so one downward ray meets a
 * different object as its settings change. Queries go through static Physics calls, not through
 * the fixture's scene. Only one test steps the engine first; the others need colliders to be found
 * as soon as they are added.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

class Queries : public ::testing::Test {
protected:
    // The heights the tests count on: the ground's top is at y 0, the crate spans 0.5 to 1.5 and
    // the cloud 4 to 6. The ball reaches from x 2.5 to 3.5, clear of the vertical rays.
    void SetUp() override {
        // Ground on its layer, a crate on a body above it, a trigger above that.
        Node* ground = Place(BoxAt("ground", {0, -0.5f, 0}, {20, 1, 20}), "Ground");
        crate = BoxAt("crate", {0, 1, 0}, glm::vec3(1.0f));
        crate->AddComponent<RigidBody>()->SetKinematic(true);
        Node* cloud = BoxAt("cloud", {0, 5, 0}, glm::vec3(2.0f));
        cloud->GetComponent<BoxCollider>()->SetTrigger(true);
        Node* ball = scene.CreateNode("ball");
        ball->SetPosition({3, 1, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        (void)ground;
    }
    Node* BoxAt(const std::string& name, const glm::vec3& at, const glm::vec3& size) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(at);
        n->AddComponent<BoxCollider>()->SetSize(size);
        return n;
    }
    static Node* Place(Node* n, const char* layer) {
        n->SetLayer(Layers::NameToLayer(layer));
        return n;
    }
    // Sorted by name, so that a check does not depend on the order in which an overlap reports its
    // colliders.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (Collider* c : colliders) names.push_back(c->GetNode()->Name());
        std::sort(names.begin(), names.end());
        return names;
    }

    TestEngine t{false};
    Scene& scene = t.scene();
    Node* crate = nullptr;
};

TEST_F(Queries, RaysHitTheFirstColliderOnTheirMaskAndPassTriggersUnlessAsked) {
    const int all = Layers::AllLayers;
    const int ground = Layers::GetMask({"Ground"});
    struct Ray {
        glm::vec3 origin;
        float length;
        int mask;
        bool triggers;
        const char* hits;  // nullptr: nothing
        float distance;
    };
    // From y 10 the crate's top at 1.5 is 8.5 away, the cloud's at 6 is 4 and the ground's at 0 is
    // 10. A ray of length 8 ends at y 2, short of the crate. The last ray starts at y 1, inside
    // the crate, and must report the ground: a ray passes the collider it begins in.
    for (const Ray r :
         {Ray{{0, 10, 0}, 100, all, false, "crate", 8.5f}, Ray{{0, 10, 0}, 100, all, true, "cloud", 4.0f},
          Ray{{0, 10, 0}, 100, ground, false, "ground", 10.0f}, Ray{{0, 10, 0}, 100, ground, true, "ground", 10.0f},
          Ray{{0, 10, 0}, 100, Layers::GetMask({"Water"}), true, nullptr, 0},
          Ray{{0, 10, 0}, 8, all, false, nullptr, 0}, Ray{{0, 1, 0}, 100, all, false, "ground", 1.0f}}) {
        SCOPED_TRACE(std::string("ray from y ") + std::to_string(r.origin.y) + " to " + (r.hits ? r.hits : "nothing"));
        RaycastHit hit;
        // The direction has length 3 on purpose: range and distance must still count world units.
        // Were they scaled by it, the ray of length 8 would reach the crate.
        const bool any = Physics::Raycast(r.origin, {0, -3, 0}, r.length, r.mask, hit, r.triggers);
        ASSERT_EQ(any, r.hits != nullptr);
        if (!any) continue;
        EXPECT_EQ(hit.node->Name(), r.hits);
        EXPECT_EQ(hit.collider, hit.node->GetComponent<Collider>());
        EXPECT_EQ(hit.rigidBody, hit.node == crate ? crate->GetComponent<RigidBody>() : nullptr);
        EXPECT_NEAR(hit.distance, r.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, r.origin.y - r.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(Queries, RaysSeeObjectsAddedOrSwitchedOffSinceTheLastStep) {
    t.Frames(1, 0.02f);
    RaycastHit hit;
    // No step runs between this change and the ray, nor after the new box is added, so each query
    // has to see the scene as it is now.
    crate->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node->Name(), "ground");
    BoxAt("new", {0, 2, 0}, glm::vec3(1.0f));
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node->Name(), "new");
}

// The project settings name the layers default queries look through: the
// pieces of a smashed crate must not pass for the ground under a climb.
TEST_F(Queries, TheDefaultLayersLookThroughTheLayersTheSettingsIgnore) {
    Place(crate, "Debris");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::DefaultRaycastLayers(), hit));
    EXPECT_EQ(hit.node->Name(), "ground");
    // The overload without a mask has to agree with DefaultRaycastLayers.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.node->Name(), "ground");
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::AllLayers, hit));
    EXPECT_EQ(hit.node->Name(), "crate") << "a mask that asks for the layer still sees it";
    Place(crate, "Default");
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Layers::DefaultRaycastLayers(), hit));
    EXPECT_EQ(hit.node->Name(), "crate");
}

TEST_F(Queries, SphereOverlapFindsWhatTouchesTheBall) {
    std::vector<Collider*> found;
    // The crate's face at x 0.5 is 1.0 from this centre; the ball's surface is sqrt(1.5² + 0.2²) -
    // 0.5, about 1.013. Radius 1.05 reaches both and 0.9 neither, while the ground, 1.2 below,
    // stays out.
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 1.2f, 0}, 1.05f, Layers::AllLayers, found), 2);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"ball", "crate"}));
    // The vector still holds two colliders here, so an empty result also shows that each call
    // replaces the old contents.
    Physics::OverlapSphere({1.5f, 1.2f, 0}, 0.9f, Layers::AllLayers, found);
    EXPECT_TRUE(found.empty()) << "a ball between them, touching neither";
    Physics::OverlapSphere({0, 4, 0}, 0.5f, Layers::AllLayers, found);
    EXPECT_TRUE(found.empty()) << "the trigger is left out";
    Physics::OverlapSphere({0, 4, 0}, 0.5f, Layers::AllLayers, found, true);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"cloud"}));
    // This ball touches the crate as well, whose underside is at y 0.5; the mask alone leaves it
    // out.
    Physics::OverlapSphere({0, 0.2f, 0}, 1.0f, Layers::GetMask({"Ground"}), found);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"ground"}));
}

}  // namespace
