/*
 * Builds small node trees in a fresh engine for each test and checks placement, lookups, subtree
 * copies and reloads. Two component types, registered once for the suite, probe the copying: one
 * is full of references, the other cannot be copy-constructed. Results are read back through the
 * nodes or through Ref handles, which turn false once their node is gone.
 */
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>

#include "platform/math/MathUtil.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestEngine.h"

namespace {

// Absolute, not relative: coordinates here reach about 12, where a float's own steps are near
// 1e-6, so rounding passes and a real misplacement does not.
constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, kEps) << glm::to_string(a) << " vs " << glm::to_string(b);
}

// A component that points at other nodes and components, to check copies.
class Pointer : public Component {
public:
    Ref<Node> m_node;
    Ref<Pointer> m_peer;
    std::vector<Ref<Node>> m_list;
    int m_value = 0;
};

// The scene's one of its kind, as the game's controllers are: it has no
// copy constructor, so a copy is made anew and given its scene-set fields.
class OneOfAKind : public Component {
public:
    OneOfAKind() { _instance = this; }
    OneOfAKind(const OneOfAKind&) = delete;
    ~OneOfAKind() override {
        // A copy made later has already taken _instance over; without this test, the end of the
        // older object would null the pointer to a living one.
        if (_instance == this) _instance = nullptr;
    }
    static inline OneOfAKind* _instance = nullptr;
    Ref<Node> m_node;
    int m_value = 0;
    int m_runState = 0;  // not scene-set
};

class SceneGraph : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TypeRegistry::Instance()
            .Register<Pointer>("TestPointer")
            .Field("m_node", &Pointer::m_node)
            .Field("m_peer", &Pointer::m_peer)
            .Field("m_list", &Pointer::m_list)
            .Field("m_value", &Pointer::m_value);
        // m_runState is not registered, so a copy gets m_node and m_value from its template and
        // keeps the default 0 there.
        TypeRegistry::Instance()
            .Register<OneOfAKind>("TestOneOfAKind")
            .Field("m_node", &OneOfAKind::m_node)
            .Field("m_value", &OneOfAKind::m_value);
    }
    TestEngine t{false};
    // Bound from t, so t must stay declared above it: members are initialised in declaration
    // order.
    Scene& scene = t.scene();
};

TEST_F(SceneGraph, WorldTransformsComposeThroughParents) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Math::Euler(0, 90, 0));
    parent->SetLocalScale(glm::vec3(2.0f));
    Node* child = scene.CreateNode("child", parent);
    child->SetLocalPosition({0, 0, 1});
    // Turned 90° about y, forward (+z) becomes +x; scaled by 2.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});
    // A world position is worked back through the parent: the offset (0, 5, 0) lies on the turning
    // axis, so the rotation leaves it alone, and the scale of 2 halves it to 2.5.
    child->SetPosition({10, 5, 0});
    ExpectNear(child->LocalPosition(), {0, 2.5f, 0});
    ExpectNear(child->InverseTransformPoint(child->Position()), {0, 0, 0});
}

TEST_F(SceneGraph, ReparentingKeepsTheWorldPlacementOrTheLocalOne) {
    Node* a = scene.CreateNode("a");
    a->SetLocalPosition({5, 0, 0});
    Node* b = scene.CreateNode("b");
    b->SetLocalPosition({0, 3, 0});
    Node* c = scene.CreateNode("c", a);
    c->SetLocalPosition({1, 0, 0});
    // Keeping the world place rewrites the local one: (6, 0, 0) under b at (0, 3, 0) becomes local
    // (6, -3, 0). The next call keeps that local value instead, so under a at (5, 0, 0) the node
    // lands at (11, -3, 0).
    c->SetParent(b, true);
    ExpectNear(c->Position(), {6, 0, 0});
    c->SetParent(a, false);
    ExpectNear(c->LocalPosition(), {6, -3, 0});
    ExpectNear(c->Position(), {11, -3, 0});
    EXPECT_EQ(c->Parent(), a);
    // A null parent means the root node, not a node outside the tree.
    c->SetParent(nullptr, true);
    EXPECT_EQ(c->Parent(), &scene.Root());
    ExpectNear(c->Position(), {11, -3, 0});
}

// World poses are kept between reads: one read before a move of the node or
// of any parent must not be handed out after it.
TEST_F(SceneGraph, AWorldPoseReadBeforeAMoveOfAnyParentFollowsTheMove) {
    Node* top = scene.CreateNode("top");
    Node* mid = scene.CreateNode("mid", top);
    Node* leaf = scene.CreateNode("leaf", mid);
    Node* other = scene.CreateNode("other");
    top->SetLocalPosition({1, 2, 3});
    mid->SetLocalRotation(Math::Euler(0, 90, 0));
    leaf->SetLocalPosition({0, 0, 2});
    // The order matters: other becomes a parent of leaf only with the sixth move, so the seventh
    // checks that a move reaches a subtree joined later.
    const std::function<void()> moves[] = {
        [&] { top->SetLocalPosition({4, 0, 0}); },
        [&] { top->SetLocalRotation(Math::Euler(30, 0, 0)); },
        [&] { mid->SetLocalScale(glm::vec3(3.0f)); },
        [&] { mid->SetPosition({0, 7, 0}); },
        [&] { leaf->SetLocalRotation(Math::Euler(0, 0, 45)); },
        [&] { mid->SetParent(other, false); },
        [&] { other->SetLocalPosition({0, 0, -5}); },
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        (void)leaf->Position();
        (void)leaf->Rotation();
        moves[i]();
        const glm::mat4 world = leaf->WorldMatrix();
        ExpectNear(leaf->Position(), glm::vec3(world[3]));
        // The cast needs a pure rotation. Dividing by the first column's length strips the scale,
        // which works because the scale of 3 on mid is uniform.
        const glm::quat expected = glm::normalize(glm::quat_cast(glm::mat3(world) / glm::length(glm::vec3(world[0]))));
        // q and -q are the same rotation, so only the size of the dot product counts.
        EXPECT_NEAR(std::abs(glm::dot(leaf->Rotation(), expected)), 1.0f, 1e-5f);
    }
}

TEST_F(SceneGraph, EulerAnglesFollowTheConventionAndRoundTrip) {
    // About z, then x, then y; pitch by θ turns up into (0, cos θ, sin θ).
    const glm::vec3 up = Math::Pitch(0.5f) * glm::vec3(0, 1, 0);
    ExpectNear(up, {0, std::cos(0.5f), std::sin(0.5f)});
    const glm::quat q = Math::Euler(30, -15, 10);
    const glm::quat manual = glm::angleAxis(glm::radians(-15.0f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::abs(glm::dot(q, manual)), 1.0f, kEps);
    // The -15 given for y comes back as 345, the same angle a full turn on.
    ExpectNear(Math::EulerAngles(q), {30, 345, 10});
}

TEST_F(SceneGraph, LookupsByNamePathTagAndComponentSkipInactiveNodes) {
    Node* a = scene.CreateNode("a");
    Node* b = scene.CreateNode("b", a);
    b->SetTag("Ring");
    b->AddComponent<Pointer>();
    Node* hidden = scene.CreateNode("hidden");
    hidden->SetTag("Ring");
    hidden->AddComponent<Pointer>();
    hidden->SetActive(false);
    EXPECT_EQ(scene.FindByName("b"), b);
    EXPECT_EQ(scene.FindByPath("a/b"), b);
    EXPECT_EQ(scene.FindByPath("/a/b"), b);
    EXPECT_EQ(scene.FindByPath("a/nothing"), nullptr);
    std::vector<Node*> rings;
    scene.FindAllWithTag("Ring", rings);
    EXPECT_EQ(rings, std::vector<Node*>{b});
    std::vector<Pointer*> all;
    // The true lets inactive nodes in, so the component on hidden counts too.
    scene.FindComponents<Pointer>(all, true);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(b->Path(), "a/b");
}

TEST_F(SceneGraph, ACopyTakesAllComponentsAndItsInnerReferencesPointIntoTheCopy) {
    Node* outside = scene.CreateNode("outside");
    Node* tmpl = scene.CreateNode("tmpl");
    Node* part = scene.CreateNode("part", tmpl);
    auto* p = tmpl->AddComponent<Pointer>();
    auto* q = part->AddComponent<Pointer>();
    p->m_node = Ref<Node>(part);
    p->m_peer = Ref<Pointer>(q);
    p->m_list = {Ref<Node>(part), Ref<Node>(outside)};
    p->m_value = 7;
    q->m_node = Ref<Node>(outside);

    // Each reference is mapped by where it points: part lies inside tmpl and becomes the copy's
    // own part, while outside does not and stays the same node. m_list holds one of each, so its
    // elements must be judged one by one.
    Node* copy = scene.Instantiate(*tmpl, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    auto* cp = copy->GetComponent<Pointer>();
    Node* cpart = copy->FindChild("part");
    ASSERT_NE(cp, nullptr);
    ASSERT_NE(cpart, nullptr);
    EXPECT_EQ(cp->m_value, 7);
    EXPECT_EQ(cp->m_node.Get(), cpart);
    EXPECT_EQ(cp->m_peer.Get(), cpart->GetComponent<Pointer>());
    EXPECT_EQ(cp->m_list[0].Get(), cpart);
    EXPECT_EQ(cp->m_list[1].Get(), outside) << "references out of the copied subtree stay";
    EXPECT_EQ(cpart->GetComponent<Pointer>()->m_node.Get(), outside);
    ExpectNear(copy->Position(), {1, 2, 3});
}

TEST_F(SceneGraph, ACopyOfAOneOfAKindTakesItsSceneFieldsAndBecomesTheInstance) {
    Node* tmpl = scene.CreateNode("tmpl");
    Node* part = scene.CreateNode("part", tmpl);
    auto* one = tmpl->AddComponent<OneOfAKind>();
    one->m_node = Ref<Node>(part);
    one->m_value = 7;
    one->m_runState = 3;
    one->SetEnabled(false);
    // The component is constructed anew here, which moves _instance from one to the copy; the
    // registered fields and the enabled flag are carried over as well.
    Node* copy = scene.Instantiate(*tmpl);
    auto* c = copy->GetComponent<OneOfAKind>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(OneOfAKind::_instance, c);
    EXPECT_EQ(c->m_value, 7);
    EXPECT_EQ(c->m_node.Get(), copy->FindChild("part")) << "inner references point into the copy";
    EXPECT_EQ(c->m_runState, 0) << "what the scene does not set starts afresh";
    EXPECT_FALSE(c->IsEnabled());
}

TEST_F(SceneGraph, KeptNodesSurviveAReloadAndTheSceneComesBackFromItsFile) {
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    t.Frames(1);
    Node* kept = scene.CreateNode("kept");
    scene.KeepOnReload(kept);
    Ref<Node> kRef(kept);
    Ref<Node> levels(scene.FindByName("Levels"));
    ASSERT_TRUE(levels);
    // This only asks for the reload, so a frame has to run before the result shows. levels turns
    // false although a node of that name exists again, since a Ref follows the object and not its
    // name.
    t.engine().RequestReload();
    t.Frames(1);
    EXPECT_TRUE(kRef);
    EXPECT_FALSE(levels) << "the old scene's nodes are gone";
    EXPECT_NE(scene.FindByName("Levels"), nullptr);
}

}  // namespace
