/*
 * Pins down when components receive their moments and in which order, by having them write to a
 * common log that the tests compare as a whole. Nodes are built, switched on and off or destroyed,
 * and frames are run in between, since some moments come at once and others wait for a frame.
 * Create and enable follow activation directly, start and update need a frame, and destruction
 * takes effect at a frame's end. Tests clear the log to drop the moments of their own setup.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// Writes each moment it receives into a shared journal.
class Journal : public Component {
public:
    // This leaves the log pointer null, so a journal made this way must not receive any moment
    // that it writes down.
    Journal() = default;
    Journal(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnCreate() override { Say("create"); }
    void OnEnable() override { Say("enable"); }
    void OnStart() override { Say("start"); }
    // Updates are written only on request; otherwise each frame would add entries to the tests
    // that look at the other moments.
    void OnUpdate() override {
        if (m_logUpdates) Say("update");
    }
    void OnDisable() override { Say("disable"); }
    void OnDestroy() override { Say("destroy"); }
    bool m_logUpdates = false;

private:
    // An entry joins name and moment, as in "p.create", so the order across several components can
    // be read from one list.
    void Say(const char* moment) { m_log->push_back(m_name + "." + moment); }
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

class ComponentMoments : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine, which destroys the journals
    TestEngine t{false};
    Scene& scene = t.scene();
};

TEST_F(ComponentMoments, CreationEnableAndStartFollowTheTreeOrder) {
    Node* parent = scene.CreateNode("parent");
    // The parent is switched off before anything is added, because a component added to an active
    // node wakes immediately.
    parent->SetActive(false);
    parent->AddComponent<Journal>(&log, "p");
    Node* child = scene.CreateNode("child", parent);
    child->AddComponent<Journal>(&log, "c1");
    child->AddComponent<Journal>(&log, "c2");
    EXPECT_TRUE(log.empty()) << "nothing wakes under an inactive parent";

    parent->SetActive(true);
    // Each component gets its enable right after its own create, before the next component is
    // created, and the parent's components come before the child's.
    EXPECT_EQ(log, (std::vector<std::string>{"p.create", "p.enable", "c1.create", "c1.enable", "c2.create", "c2.enable"}));
    log.clear();
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"p.start", "c1.start", "c2.start"}));
}

TEST_F(ComponentMoments, DeactivatingAParentDisablesAndReactivatingReenablesWithoutNewCreationOrStart) {
    Node* parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent);
    child->AddComponent<Journal>(&log, "c");
    t.Frames(1);
    log.clear();

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag stays set while the parent hides it, which is why the parent's return
    // is enough to wake it.
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST_F(ComponentMoments, AnInactiveChildStaysAsleepWhenItsParentActivates) {
    Node* parent = scene.CreateNode("parent");
    parent->SetActive(false);
    Node* child = scene.CreateNode("child", parent);
    child->SetActive(false);
    child->AddComponent<Journal>(&log, "c");
    parent->SetActive(true);
    t.Frames(1);
    EXPECT_TRUE(log.empty());
    child->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.create", "c.enable", "c.start"}));
}

TEST_F(ComponentMoments, StartComesBeforeTheFirstUpdateAndADisabledComponentNeitherStartsNorUpdates) {
    Node* n = scene.CreateNode("n");
    auto* a = n->AddComponent<Journal>(&log, "a");
    a->m_logUpdates = true;
    auto* b = n->AddComponent<Journal>(&log, "b");
    b->m_logUpdates = true;
    // By now b has already been created and enabled, so the log is cleared after this to leave
    // only what the frames add.
    b->SetEnabled(false);
    log.clear();
    t.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.start", "a.update", "a.update"}));
    log.clear();
    b->SetEnabled(true);
    t.Frames(1);
    // The enable is written at the call itself. In the frame, b.start precedes even a.update, so
    // pending starts are finished before any component updates.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enable", "b.start", "a.update", "b.update"}));
}

TEST_F(ComponentMoments, DestructionWaitsForTheEndOfTheFrameThenDisablesDestroysAndGoesMissing) {
    Node* parent = scene.CreateNode("parent");
    Node* child = scene.CreateNode("child", parent);
    auto* j = child->AddComponent<Journal>(&log, "c");
    Ref<Node> parentRef(parent);
    Ref<Journal> compRef(j);
    t.Frames(1);
    log.clear();

    scene.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(log.empty());
    t.Frames(1);
    // Only the parent was destroyed, yet the child's component is told: destruction goes down the
    // tree, with disable before destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"c.disable", "c.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(scene.FindByName("parent"), nullptr);
}

TEST_F(ComponentMoments, AComponentDestroyedAloneLeavesItsNodeAndSiblings) {
    Node* n = scene.CreateNode("n");
    auto* a = n->AddComponent<Journal>(&log, "a");
    n->AddComponent<Journal>(&log, "b");
    t.Frames(1);
    log.clear();
    scene.Destroy(a);
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.disable", "a.destroy"}));
    EXPECT_EQ(n->ComponentCount(), 1u);
}

TEST_F(ComponentMoments, ANodeNeverActivatedIsDestroyedWithoutCallbacks) {
    Node* n = scene.CreateNode("n");
    n->SetActive(false);
    n->AddComponent<Journal>(&log, "a");
    scene.Destroy(n);
    t.Frames(1);
    // The component was never created in an active tree, so it gets no destroy either; cleanup in
    // OnDestroy can rely on OnCreate having run.
    EXPECT_TRUE(log.empty());
}

}  // namespace
