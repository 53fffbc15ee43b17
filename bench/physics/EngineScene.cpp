/*
 * Builds the course from engine nodes and components and runs it a frame at a time. The
 * constructor makes the engine first, then the ground, the triggers, the hero with its sensor and,
 * if asked, the debris heap. From then on Step just asks the engine for a frame, and two driver
 * components do the moving in their fixed updates. The hero's driver also counts the trigger
 * entries that TriggerEnters reports.
 */
#include "EngineScene.h"

#include <memory>
#include <string>
#include <vector>

#include "DebrisLayout.h"
#include "platform/app/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Layers.h"
#include "support/BenchEngine.h"
#include "platform/scene/SceneLoader.h"

// Flies its body along the course as the flight model does: the velocity set
// every step, one ray down to the ground, back to the start at the end.
class HeroDriver : public Component {
public:
    // Not reset when the hero wraps to the start, so the entries in a stretch of steps are the
    // difference of two readings.
    long enters = 0;
    void OnFixedUpdate() override {
        auto* body = GetNode()->GetComponent<RigidBody>();
        // Either way of moving covers 40 * 0.02 = 0.8 units a step, so a lap of 400 units takes
        // about 500 steps.
        if (body->Position().z > DebrisLayout::CourseLength) GetNode()->SetPosition({0, DebrisLayout::HeroHeight, 0});
        // From the node, which a wrap to the start has already moved.
        if (body->IsKinematic())
            body->MovePosition(GetNode()->Position() + glm::vec3(0, 0, DebrisLayout::HeroSpeed * DebrisLayout::Step));
        else
            body->SetVelocity({0, 0, DebrisLayout::HeroSpeed});
        RaycastHit hit;
        // The hit is not read; the bare scene casts a ray of the same length in each of its steps.
        Physics::Raycast(body->Position(), {0, -1, 0}, 400.0f, hit);
    }
    void OnTriggerEnter(Collider&) override { ++enters; }
};

namespace {

// Throws the debris up again every so often.
class DebrisDriver : public Component {
public:
    // The order matters: a piece's index here selects its start, velocity and spin.
    std::vector<RigidBody*> m_pieces;
    void OnFixedUpdate() override {
        if (m_steps++ % DebrisLayout::RelaunchEvery != 0) return;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            const int n = static_cast<int>(i);
            // Position, rotation and both velocities are all overwritten, so a throw doesn't
            // depend on how the last one ended.
            m_pieces[i]->GetNode()->SetPosition(DebrisLayout::DebrisStart(n));
            m_pieces[i]->GetNode()->SetRotation(glm::quat(1, 0, 0, 0));
            m_pieces[i]->SetVelocity(DebrisLayout::DebrisVelocity(n));
            m_pieces[i]->SetAngularVelocity(DebrisLayout::DebrisSpin(n));
        }
    }

private:
    int m_steps = 0;
};

}  // namespace

EngineScene::EngineScene(bool withDebris, bool kinematicHero) {
    EngineConfig config = BenchEngineConfig();
    // Must equal the frame time that Step passes, so that a frame holds one fixed step.
    config.fixedStep = DebrisLayout::Step;
    m_engine = std::make_unique<Engine>(config);
    Scene& scene = m_engine->GetScene();

    Node* ground = scene.CreateNode("ground");
    ground->SetLayer(Layers::NameToLayer("Ground"));
    ground->SetPosition({0, -0.5f, 200});
    // Full sizes here, where the bare scene gives Bullet half of each; both grounds have their top
    // at y = 0.
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 1000});
    for (int row = 0; row < DebrisLayout::TriggerRows(); ++row) {
        // There are 400 / 4 = 100 rows: rings at z = 10, 14, 18 and on, each followed by a crystal
        // 2 units later.
        const float z = 10.0f + row * DebrisLayout::TriggerSpacing;
        Node* ring = scene.CreateNode("ring");
        ring->SetPosition({0, DebrisLayout::HeroHeight, z});
        auto* box = ring->AddComponent<BoxCollider>();
        box->SetSize({3, 3, 0.3f});
        box->SetTrigger(true);
        Node* crystal = scene.CreateNode("crystal");
        crystal->SetPosition({0, DebrisLayout::HeroHeight, z + DebrisLayout::TriggerSpacing * 0.5f});
        auto* ball = crystal->AddComponent<SphereCollider>();
        ball->SetTrigger(true);
    }

    Node* hero = scene.CreateNode("hero");
    hero->SetLayer(Layers::NameToLayer("Player"));
    hero->SetPosition({0, DebrisLayout::HeroHeight, 0});
    auto* body = hero->AddComponent<RigidBody>();
    // The driver sets the velocity but not the height, so with gravity on, a hero flown by
    // velocity would sink a little each step.
    body->SetUseGravity(false);
    body->SetKinematic(kinematicHero);
    m_driver = hero->AddComponent<HeroDriver>();
    m_hero = hero;
    Node* sensor = scene.CreateNode("sensor", hero);
    sensor->SetLayer(hero->Layer());
    auto* trigger = sensor->AddComponent<BoxCollider>();
    trigger->SetSize(glm::vec3(0.5f));
    trigger->SetTrigger(true);

    if (!withDebris) return;
    // One mesh shared by all the pieces; the node's scale brings it to debris size.
    auto rock = std::make_shared<MeshData>();
    rock->positions = DebrisLayout::RockPoints();
    Node* heap = scene.CreateNode("heap");
    auto* driver = heap->AddComponent<DebrisDriver>();
    for (int i = 0; i < DebrisLayout::DebrisCount; ++i) {
        Node* piece = scene.CreateNode("piece", heap);
        piece->SetLayer(Layers::NameToLayer("Debris"));
        piece->SetPosition(DebrisLayout::DebrisStart(i));
        piece->SetLocalScale(glm::vec3(DebrisLayout::RockScale));
        piece->AddComponent<MeshFilter>()->SetMesh(rock);
        driver->m_pieces.push_back(piece->AddComponent<RigidBody>());
        piece->AddComponent<MeshCollider>();
    }
}

// Defined here because the header only declares Engine, and unique_ptr needs the complete type to
// delete it.
EngineScene::~EngineScene() = default;

void EngineScene::Step() { m_engine->Frame(DebrisLayout::Step, DebrisLayout::Step); }

// This is the shared instance, not a world that the scene itself owns.
PhysicsWorld& EngineScene::World() { return PhysicsWorld::Instance(); }

long EngineScene::TriggerEnters() const { return m_driver->enters; }
