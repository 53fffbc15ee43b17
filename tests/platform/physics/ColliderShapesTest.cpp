/*
 * These tests drop colliders of several shapes and scales onto a triangle-mesh floor and check the
 * height at which they settle, then check by raycast that a collider follows a scale changed
 * later. A table gives each shape's scale, expected height and a function that adds its collider;
 * one test body builds the scene and steps the engine for every row.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, so corner 5 is (0.5,
// -0.5, 0.5). The indices below depend on this numbering.
MeshHandle UnitCube() {
    auto mesh = std::make_shared<MeshData>();
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

MeshHandle Floor(float half) {
    auto mesh = std::make_shared<MeshData>();
    mesh->positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    // Both triangles are wound so that their normals point up, towards the falling shapes.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

struct Resting {
    const char* what;
    glm::vec3 scale;
    float height;  // of the node's origin once at rest on the floor
    void (*add)(Node&);
};
// GoogleTest finds this by its name and uses it to describe the row in its messages.
void PrintTo(const Resting& r, std::ostream* out) {
    *out << r.what << " scaled (" << r.scale.x << ", " << r.scale.y << ", " << r.scale.z << ") rests at " << r.height;
}

class ColliderShapes : public ::testing::TestWithParam<Resting> {};

// Each shape, with its node's scale, comes to rest on a triangle-mesh floor at its own half height.
TEST_P(ColliderShapes, RestOnATriangleFloorAtTheirScaledSize) {
    const Resting r = GetParam();
    TestEngine t{false};
    Node* floor = t.scene().CreateNode("floor");
    floor->AddComponent<MeshFilter>()->SetMesh(Floor(20));
    floor->AddComponent<MeshCollider>();
    Node* thing = t.scene().CreateNode("thing");
    thing->SetPosition({0, 3, 0});
    thing->SetLocalScale(r.scale);
    r.add(*thing);
    // Without turning, a shape can't tip over and settle at another height, as a capsule lying on
    // its side would.
    thing->AddComponent<RigidBody>()->SetFreezeRotation(true);
    t.Frames(150, 0.02f);
    EXPECT_NEAR(thing->Position().y, r.height, 0.03f) << r.what;
    RaycastHit hit;
    // The ray comes down well beside the shape but inside the 20-unit half width, so the floor is
    // what it must meet.
    ASSERT_TRUE(Physics::Raycast({5, 1, 5}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.node, floor);
}

// Heights are half sizes after scaling: the box gives 0.5 * 2 = 1 and the hull 0.5 * 0.5 = 0.25.
// The sphere stays round and takes the largest scale, so 0.5 * 3 = 1.5.
INSTANTIATE_TEST_SUITE_P(
    Table, ColliderShapes,
    ::testing::Values(Resting{"box", {2, 2, 2}, 1.0f, [](Node& n) { n.AddComponent<BoxCollider>(); }},
                      Resting{"centred box",
                              {1, 1, 1},
                              0.3f,
                              [](Node& n) {
                                  auto* box = n.AddComponent<BoxCollider>();
                                  // The box's bottom is at 0.2 - 0.5 = -0.3 from the node, so the
                                  // origin rests at 0.3.
                                  box->SetCenter({0, 0.2f, 0});
                              }},
                      Resting{"sphere", {1, 3, 1}, 1.5f, [](Node& n) { n.AddComponent<SphereCollider>(); }},
                      Resting{"upright capsule", {1, 1, 1}, 1.0f, [](Node& n) { n.AddComponent<CapsuleCollider>(); }},
                      Resting{"convex hull",
                              {0.5f, 0.5f, 0.5f},
                              0.25f,
                              [](Node& n) {
                                  n.AddComponent<MeshFilter>()->SetMesh(UnitCube());
                                  n.AddComponent<MeshCollider>();
                              }}),
    [](const auto& param) {
        std::string name = param.param.what;
        // GoogleTest does not allow spaces in test names, so "centred box" becomes "centredbox".
        std::erase(name, ' ');
        return name;
    });

// From y 5 the ray meets the unit box's top at 0.5 after 4.5; at half scale the top is at 0.25, so
// the distance is 4.75. The new scale has to reach the physics shape within one frame.
TEST(ColliderScale, ShapesFollowTheirNodesScaleWhileInTheWorld) {
    TestEngine t{false};
    Node* shrinking = t.scene().CreateNode("shrinking");
    shrinking->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    shrinking->SetLocalScale(glm::vec3(0.5f));
    t.Frames(1, 0.02f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

}  // namespace
