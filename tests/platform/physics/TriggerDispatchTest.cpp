/*
 * Checks which trigger callbacks arrive, in what order and how often, while bodies step, teleport,
 * fly fast or vanish in the middle of a dispatch. Journal components on the nodes write each
 * callback into one shared log, which the tests count or compare whole. The usual visitor is a
 * gravity-free body whose only collider sits on a child node, so a contact is told to the child
 * and to the body's node. Contacts come out of engine steps, so each test places its objects,
 * steps, and only then reads the log.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

// Writes "node:moment:other" for each trigger moment; may act on enter.
class TriggerJournal : public Component {
public:
    TriggerJournal() = default;
    TriggerJournal(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // The entry is written before the handler runs, so it is in the log even if the handler
    // switches off or destroys a node.
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    std::function<void(Collider&)> onEnter;

private:
    void Note(const char* moment, Collider& other) {
        m_log->push_back(m_name + ":" + moment + ":" + other.GetNode()->Name());
    }
    // Borrowed from the fixture and shared by its journals, so the order of entries is the order
    // of calls across nodes.
    std::vector<std::string>* m_log = nullptr;
    std::string m_name;
};

class TriggerDispatch : public ::testing::Test {
protected:
    // Adds no body: the box stands still in the world unless a parent carries one. The name is
    // both the node's name and the journal's prefix, so either side of a log entry can be matched
    // by it.
    Node* Box(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger,
              Node* parent = nullptr) {
        Node* n = scene.CreateNode(name, parent);
        n->SetPosition(at);
        auto* box = n->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        n->AddComponent<TriggerJournal>(&log, name);
        return n;
    }
    // A body without gravity carrying a small trigger on a child node, as the hero does.
    RigidBody* Flyer(const glm::vec3& at, bool kinematic = false) {
        Node* hero = scene.CreateNode("hero");
        hero->SetPosition(at);
        auto* body = hero->AddComponent<RigidBody>();
        body->SetUseGravity(false);
        body->SetKinematic(kinematic);
        hero->AddComponent<TriggerJournal>(&log, "hero");
        Box("sensor", at, glm::vec3(0.2f), true, hero);
        return body;
    }
    void Steps(int n) { t.Frames(n, 0.02f); }
    int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }

    std::vector<std::string> log;  // outlives the engine, which destroys the journals
    TestEngine t{false};
    Scene& scene = t.scene();
};

TEST_F(TriggerDispatch, EnterComesOnceAndStayEveryStepOfTheOverlap) {
    Box("gate", {0, 0, 0}, glm::vec3(2.0f), true);
    // Starts clear of the gate, which reaches only to z 1, so the first step must log nothing.
    RigidBody* hero = Flyer({0, 0, 5}, true);
    Steps(1);
    EXPECT_TRUE(log.empty());

    hero->GetNode()->SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_EQ(Count("gate:enter:sensor"), 1);
    EXPECT_EQ(Count("gate:stay:sensor"), 3) << "the first step of the overlap has its stay too";
    EXPECT_EQ(Count("sensor:enter:gate"), 1);
    EXPECT_EQ(Count("hero:stay:gate"), 3) << "the body's node hears its child's trigger";

    hero->GetNode()->SetPosition({0, 0, 5});
    Steps(2);
    EXPECT_EQ(Count("gate:stay:sensor"), 3) << "no stay after the overlap ends";

    hero->GetNode()->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("gate:enter:sensor"), 2) << "a new overlap enters again";
}

TEST_F(TriggerDispatch, EnterThenStayByRegistrationOrderTriggerFirstThenBodies) {
    Box("ringA", {0, 0, 0}, glm::vec3(1.0f), true);
    Box("ringB", {0, 0, 0}, glm::vec3(1.0f), true);
    Box("crate", {0, 0, 0}, glm::vec3(1.0f), false);
    // The three boxes above have no body, and pairs among them are not expected in the log; only
    // their pairs with the sensor are. The sensor is made last, which is why the rings speak
    // before it.
    Flyer({0, 0, 0});
    Node* hero = scene.FindByName("hero");
    hero->AddComponent<TriggerJournal>(&log, "hero.second");
    // A disabled journal must stay silent, so it has no entry in the expected list.
    hero->AddComponent<TriggerJournal>(&log, "hero.off")->SetEnabled(false);
    Steps(1);

    std::vector<std::string> expected;
    // The moment is the outer loop because the enters of all three pairs come before the first
    // stay.
    for (const char* moment : {"enter", "stay"}) {
        const std::string m = moment;
        // Two triggers: the earlier registered speaks first.
        for (const char* ring : {"ringA", "ringB"}) {
            const std::string r = ring;
            expected.insert(expected.end(), {r + ":" + m + ":sensor", "sensor:" + m + ":" + r, "hero:" + m + ":" + r,
                                             "hero.second:" + m + ":" + r});
        }
        // A trigger and a solid: the trigger's side first.
        expected.insert(expected.end(), {"sensor:" + m + ":crate", "hero:" + m + ":crate",
                                         "hero.second:" + m + ":crate", "crate:" + m + ":sensor"});
    }
    EXPECT_EQ(log, expected);
}

TEST_F(TriggerDispatch, HandlersMaySwitchOffOrDestroyObjectsWhileContactsAreTold) {
    Node* ring1 = Box("ring1", {0, 0, 0}, glm::vec3(1.0f), true);
    Box("ring2", {0, 0, 0}, glm::vec3(1.0f), true);
    Node* crate = Box("crate", {0, 0, 0}, glm::vec3(1.0f), false);
    Flyer({0, 0, 0});
    Node* hero = scene.FindByName("hero");
    // ring1 speaks first in its pair and leaves the world at once, so neither the sensor nor the
    // hero hears of it.
    ring1->GetComponent<TriggerJournal>()->onEnter = [ring1](Collider&) { ring1->SetActive(false); };
    // The hero is the last to hear of ring2, so that pair's enters are all logged; what its
    // destruction prevents is the stay.
    hero->GetComponent<TriggerJournal>()->onEnter = [this](Collider& other) {
        if (other.GetNode()->Name() == "ring2") scene.Destroy(other.GetNode());
    };
    // The crate switches the hero off only the first time, so that the second overlap below can
    // run through to its stays.
    bool once = true;
    crate->GetComponent<TriggerJournal>()->onEnter = [hero, &once](Collider&) {
        if (once) hero->SetActive(false);
        once = false;
    };
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ring1:enter:sensor", "ring2:enter:sensor", "sensor:enter:ring2",
                                             "hero:enter:ring2", "sensor:enter:crate", "hero:enter:crate",
                                             "crate:enter:sensor"}))
        << "a pair whose collider went out of the world tells no one else, nor stays";
    EXPECT_EQ(scene.FindByName("ring2"), nullptr);

    log.clear();
    Steps(2);
    EXPECT_TRUE(log.empty());
    // Coming back counts as a new overlap and enters again. ring1 is still off and ring2 is gone,
    // which leaves the crate as the only partner.
    hero->SetActive(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"sensor:enter:crate", "hero:enter:crate", "crate:enter:sensor",
                                             "sensor:stay:crate", "hero:stay:crate", "crate:stay:sensor"}));
}

// The hero's case: 40 units per second at 50 steps per second is 0.8 units a
// step, against a trigger 0.3 thick. Whatever the start phase, it is entered once.
struct FastPass {
    const char* what;
    bool kinematic;    // moved by MovePosition, else flown by velocity
    bool solidOnBody;  // the body's collider is solid, not a trigger
    bool meshWall;     // the gate is a solid wall of two triangles, no thickness at all
};
void PrintTo(const FastPass& pass, std::ostream* out) { *out << pass.what; }

class FastBodies : public TriggerDispatch, public ::testing::WithParamInterface<FastPass> {};

TEST_P(FastBodies, NeverSkipAThinTrigger) {
    const FastPass pass = GetParam();
    if (pass.meshWall) {
        Node* wall = scene.CreateNode("gate");
        auto mesh = std::make_shared<MeshData>();
        // A square of 4 by 4 at z 10. The sensor flies along x 0, y 0, right through the diagonal
        // that the two triangles share, and must still enter only once.
        mesh->positions = {{-2, -2, 10}, {2, -2, 10}, {2, 2, 10}, {-2, 2, 10}};
        mesh->indices = {0, 1, 2, 0, 2, 3};
        wall->AddComponent<MeshFilter>()->SetMesh(mesh);
        // Left solid: in this case the sensor is the trigger of the pair.
        wall->AddComponent<MeshCollider>();
        wall->AddComponent<TriggerJournal>(&log, "gate");
    } else {
        Box("gate", {0, 0, 10}, {4, 4, 0.3f}, true);
    }
    RigidBody* hero = Flyer({0, 0, 0}, pass.kinematic);
    // The gate is a trigger in this case, so the pair still has one.
    if (pass.solidOnBody) hero->GetNode()->FindChild("sensor")->GetComponent<BoxCollider>()->SetTrigger(false);
    const int phases = 40;
    // The starts are 0.02 apart and cover one whole step of 0.8. Sensor and box gate overlap over
    // only 0.5 units, from z 9.75 to 10.25, so from some starts no step ends inside and the
    // crossing itself has to be noticed.
    for (int phase = 0; phase < phases; ++phase) {
        // From the second phase on, this puts the hero back across the gate. That teleport must
        // not count as a passage, or the total below would run ahead.
        hero->GetNode()->SetPosition({0, 0, phase * 0.8f / phases});
        hero->SetVelocity({0, 0, pass.kinematic ? 0.0f : 40.0f});
        for (int step = 0; step < 20; ++step) {
            if (pass.kinematic) hero->MovePosition(hero->Position() + glm::vec3(0, 0, 0.8f));
            Steps(1);
        }
        // The log is not cleared between phases, so the count grows by exactly one with each.
        ASSERT_EQ(Count("gate:enter:sensor"), phase + 1) << pass.what << ", start phase " << phase;
    }
    // The last phase starts at 0.78 and covers 20 * 0.8 = 16, ending near 16.78: the gate has not
    // stopped or slowed it.
    EXPECT_GT(hero->Position().z, 16.0f);
}

INSTANTIATE_TEST_SUITE_P(Phases, FastBodies,
                         ::testing::Values(FastPass{"TriggerOnDynamicBody", false, false, false},
                                           FastPass{"SolidOnDynamicBody", false, true, false},
                                           FastPass{"TriggerOnKinematicBody", true, false, false},
                                           FastPass{"TriggerThroughTriangleWall", false, false, true}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST_F(TriggerDispatch, RolledTriggerIsEnteredOnlyWhereTheBoxIsNotWhereItsBoundsAre) {
    // A bar rolled 45 degrees: its bounds fill the square, the bar only the diagonal.
    Node* bar = Box("bar", {0, 0, 10}, {3, 0.3f, 0.3f}, true);
    bar->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    RigidBody* hero = Flyer({0, 0, 0});
    struct Line {
        glm::vec2 at;
        bool enters;
    };
    // The bar's bounds reach about 1.17 along x and y, so all three lines pass through them. The
    // first two run 1.27 from the bar's long axis, far beyond its half thickness of 0.15; the
    // third runs along that axis, 1.13 from the middle, within its half length of 1.5.
    for (const Line line : {Line{{0.9f, -0.9f}, false}, Line{{-0.9f, 0.9f}, false}, Line{{0.8f, 0.8f}, true}}) {
        log.clear();
        hero->GetNode()->SetPosition({line.at.x, line.at.y, 0});
        hero->SetVelocity({0, 0, 40});
        Steps(20);
        EXPECT_EQ(Count("bar:enter:sensor"), line.enters ? 1 : 0) << "line at " << line.at.x << ", " << line.at.y;
    }
}

TEST_F(TriggerDispatch, LayersThatDoNotCollideNeitherTriggerNorTouch) {
    const int player = Layers::NameToLayer("Player");
    const int reward = Layers::NameToLayer("CrystalFx");
    // This table is static and outlives the test's engine, so the change has to be undone at the
    // end.
    Layers::SetCollides(player, reward, false);
    Box("reward", {0, 0, 0}, glm::vec3(1.0f), true)->SetLayer(reward);
    Box("crystal", {0, 0, 0}, glm::vec3(1.0f), true);
    Flyer({0, 0, 0});
    // The layer is set on the child with the collider, not on the hero's own node, and that has to
    // be enough to filter the pair.
    scene.FindByName("sensor")->SetLayer(player);
    Node* floor = Box("floor", {5, 0, 0}, {4, 1, 4}, false);
    floor->SetLayer(player);
    Node* falling = Box("falling", {5, 2, 0}, glm::vec3(1.0f), false);
    falling->SetLayer(reward);
    falling->AddComponent<RigidBody>();
    Steps(50);
    EXPECT_EQ(Count("sensor:enter:reward"), 0);
    EXPECT_EQ(Count("sensor:enter:crystal"), 1);
    EXPECT_LT(falling->Position().y, -1.0f) << "fell through the floor";
    // Reached even when a check fails, since the checks above are EXPECTs, which do not leave the
    // test.
    Layers::SetCollides(player, reward, true);
}

}  // namespace
