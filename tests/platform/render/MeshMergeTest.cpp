/*
 * Tests the merging of plain meshes under a root node into a single mesh on a child named Merged.
 * Helpers build small trees of one-triangle meshes, run MergePlain and then look up the merged
 * mesh, where null means that nothing was merged. The first two tests check the contents of a
 * merge, vertex by vertex and index by index. The last one goes through the reasons for leaving a
 * mesh out, each on a stage of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "support/TestEngine.h"

namespace {

// One triangle, counter-clockwise seen from +z.
MeshHandle Triangle() {
    auto m = std::make_shared<MeshData>();
    // No colours are given, so the merge has to supply them itself.
    m->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m->indices = {0, 1, 2};
    m->ComputeBounds();
    return m;
}

// The parent takes ownership of the node; the pointer returned is for further changes and lives
// only as long as the parent keeps the child.
Node* AddMesh(Node& parent, const char* name, const glm::vec3& at, const MeshHandle& mesh) {
    auto child = std::make_unique<Node>(name);
    child->SetLocalPosition(at);
    child->AddComponent<MeshFilter>()->SetMesh(mesh);
    child->AddComponent<MeshRenderer>();
    return parent.AddChild(std::move(child));
}

const MeshData* MergedMesh(const Node& root) {
    const Node* merged = root.FindChild("Merged");
    return merged ? merged->GetComponent<MeshFilter>()->Mesh() : nullptr;
}

class MeshMergeTest : public ::testing::Test {
protected:
    TestEngine t{false};
    MeshHandle tri = Triangle();
    Node root{"Stage"};
};

TEST_F(MeshMergeTest, PlainMeshesOfOneLookBecomeOneMeshInTheRootsSpaceOrderedAlongTheCourse) {
    root.SetLocalPosition({100, 0, 0});  // the merged mesh is in the root's space, not the world's
    Node* group = root.AddChild(std::make_unique<Node>("Scenery"));
    group->SetLocalPosition({0, 0, 5});
    // Far is added before Near, so the order in the merged mesh can only come from the positions
    // along z, 25 against 5.
    Node* far = AddMesh(*group, "Far", {0, 0, 20}, tri);
    Node* near = AddMesh(*group, "Near", {2, 0, 0}, tri);
    EXPECT_EQ(MeshMerge::MergePlain(root), 2u);
    const MeshData* merged = MergedMesh(root);
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->positions.size(), 6u);
    EXPECT_EQ(merged->positions[0], glm::vec3(2, 0, 5)) << "the nearer one first";
    EXPECT_EQ(merged->positions[3], glm::vec3(0, 0, 25));
    // The second mesh's indices are shifted by the three vertices that stand before its own.
    EXPECT_EQ(merged->indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    ASSERT_EQ(merged->colors.size(), 6u);
    EXPECT_EQ(merged->colors[0], glm::vec4(1.0f)) << "a mesh without colours is white";
    // The source renderers are switched off, or each mesh would be drawn twice.
    EXPECT_FALSE(far->GetComponent<MeshRenderer>()->IsEnabled());
    EXPECT_FALSE(near->GetComponent<MeshRenderer>()->IsEnabled());
}

TEST_F(MeshMergeTest, AMirroredMeshKeepsItsFacesFrontOn) {
    AddMesh(root, "A", {0, 0, 0}, tri);
    AddMesh(root, "B", {0, 0, 1}, tri)->SetLocalScale({-1, 1, 1});
    ASSERT_EQ(MeshMerge::MergePlain(root), 2u);
    // A negative scale reverses the winding, so the second triangle has its last two indices
    // swapped: 3, 5, 4 instead of 3, 4, 5.
    EXPECT_EQ(MergedMesh(root)->indices, (std::vector<uint32_t>{0, 1, 2, 3, 5, 4}));
}

// What can move, hide or recolour a mesh at run time, or a look that
// differs, keeps it out of the merge.
TEST_F(MeshMergeTest, MeshesThatMayChangeOrLookDifferentAreLeftAsTheyAre) {
    const struct {
        const char* name;
        void (*make)(Node& second);  // on the second of two plain meshes under the root
    } cases[] = {
        {"a component on its node", [](Node& n) { n.AddComponent<MeshFilter>(); }},
        {"a child", [](Node& n) { n.AddChild(std::make_unique<Node>("Child")); }},
        {"a component on a node above", [](Node& n) { n.Parent()->AddComponent<MeshFilter>(); }},
        {"inactive", [](Node& n) { n.SetActive(false); }},
        {"blended", [](Node& n) { n.GetComponent<MeshRenderer>()->GetMaterial()->color(Color(1, 1, 1, 0.5f)); }},
        {"another colour", [](Node& n) { n.GetComponent<MeshRenderer>()->GetMaterial()->color(Color(1, 0, 0, 1)); }},
        {"both sides drawn", [](Node& n) { n.GetComponent<MeshRenderer>()->m_doubleSided = true; }},
        {"no fog", [](Node& n) { n.GetComponent<MeshRenderer>()->m_receiveFog = false; }},
    };
    for (const auto& c : cases) {
        Node stage("Stage");
        AddMesh(stage, "A", {0, 0, 0}, tri);
        // B gets a group of its own, so the case that adds a component above it touches the group
        // and leaves A plain.
        Node* group = stage.AddChild(std::make_unique<Node>("Group"));
        c.make(*AddMesh(*group, "B", {0, 0, 1}, tri));
        // With B kept out, A is left alone, and a single mesh is not worth a merge: the count is
        // zero and no merged node appears.
        EXPECT_EQ(MeshMerge::MergePlain(stage), 0u) << c.name;
        EXPECT_EQ(MergedMesh(stage), nullptr) << c.name;
    }
}

}  // namespace
