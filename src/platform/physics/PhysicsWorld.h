#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/app/Engine.h"
#include "platform/physics/PhysicsSearch.h"
#include "platform/physics/WorldWarmer.h"
#include "platform/scene/Layers.h"

class btBroadphaseProxy;
class btCollisionObject;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
class btVector3;
struct btDbvt;
class BroadphaseFilter;
class Collider;
class DbvtSearch;
class Joint;
class LayerDispatcher;
class NarrowPhase;
class RigidBody;
class TriggerContacts;
struct RaycastHit;

// The dynamics world of the running engine: one Bullet world, made by the first
// collider, body or query and owned by the engine from then on.
//
// A fixed step, after the components' OnFixedUpdate:
//   1. queued changes join the world (new or re-enabled components, shapes);
//   2. bodies whose node code moved are teleported to it, kinematic moves and
//      queued impulses are applied, static colliders follow their nodes;
//   3. Bullet steps once by the fixed step;
//   4. dynamic bodies write their pose to their nodes, then kinematic bodies
//      follow nodes that moved with them;
//   5. trigger contacts are found and told to the components (order: see
//      TriggerContacts). A contact needs a trigger on one side and a collider
//      on a rigid body on one side, and the two layers must collide; each such
//      collider is swept in a straight line from its pose at the start of the
//      step to its new one, so a fast body cannot pass a thin trigger unseen.
//      A solid whose layer collides with no layer that holds a trigger is not
//      swept; its pose catches up when a query tests it.
// Nothing touches the world while Bullet steps; removals take effect at once,
// additions and shape changes at the next step or query. As in Bullet itself,
// the broadphase bounds of moving bodies are refreshed when a step begins;
// queries in between find bodies by those bounds and test their exact poses.
class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(const nlohmann::json& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, made on first use.
    static PhysicsWorld& Instance();
    // The size of Bullet's pools of contact manifolds and pair algorithms.
    static constexpr int ManifoldPool = 1024;
    // The world if one has been made, else nullptr.
    static PhysicsWorld* Current();

    glm::vec3 Gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& gravity);
    float StepLength() const { return m_stepLength; }
    long StepCount() const { return m_steps; }

    // The step finds the trigger contacts; they are told after it.
    void FixedStep(float dt) override;
    void AfterFixedStep(float dt) override;
    void BeforeSceneUnload() override;

    // Grows Bullet's pools and the world's lists to the scene's size, so that
    // steady steps allocate nothing. Runs by itself at the first step after a
    // scene loads.
    void Warm() { WorldWarmer::Warm(*this); }
    // Brings queued additions and shape changes into the world.
    void Flush();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask, RaycastHit& hit,
                 bool hitTriggers) {
        return PhysicsSearch::Raycast(*this, origin, direction, maxDistance, layerMask, hit, hitTriggers);
    }
    int OverlapSphere(const glm::vec3& centre, float radius, int layerMask, std::vector<Collider*>& out, bool hitTriggers) {
        return PhysicsSearch::OverlapSphere(*this, centre, radius, layerMask, out, hitTriggers);
    }

    // From the components' moments.
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);  // kind or shape: made again at the next flush
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);

    // What a Bullet object stands for is kept in its user index.
    static constexpr int ColliderObject = 1;  // user pointer: the Collider
    static constexpr int BodyObject = 2;      // user pointer: the RigidBody
    static int LayerOf(const btCollisionObject& object);
    btDiscreteDynamicsWorld& DynamicsWorld() { return *m_world; }

private:
    void AddToWorld(RigidBody& body);
    void RemoveFromWorld(RigidBody& body);
    void BuildJoints();
    void UnbuildJoints(const RigidBody& body);
    void FollowStaticColliders();
    void UpdateAttachedPoses(RigidBody& body);
    // The searches, the placing of colliders and the warming work on the world's own parts.
    friend class ColliderPlacement;
    friend class PhysicsSearch;
    friend class WorldWarmer;

    std::unique_ptr<btDefaultCollisionConfiguration> m_configuration;
    std::unique_ptr<LayerDispatcher> m_dispatcher;
    std::unique_ptr<BroadphaseFilter> m_filter;
    std::unique_ptr<btDbvtBroadphase> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::unique_ptr<btDbvt> m_triggerTree;
    std::array<int, Layers::Count> m_triggersOnLayer{};  // placed triggers, by layer
    unsigned m_triggerLayers = 0;                         // layers holding a trigger, at the step's start
    std::unique_ptr<DbvtSearch> m_search;
    std::unique_ptr<NarrowPhase> m_narrow;
    std::unique_ptr<TriggerContacts> m_contacts;
    std::unique_ptr<btSphereShape> m_querySphere;
    std::unique_ptr<btCollisionObject> m_queryObject;

    std::vector<RigidBody*> m_bodies;  // in the order they were enabled
    std::vector<Collider*> m_colliders;
    std::vector<Joint*> m_joints;
    std::vector<Collider*> m_pendingColliders;
    std::vector<void*> m_found;      // tree search results
    std::vector<Collider*> m_below;  // colliders under a new body
    bool m_bodiesDirty = false;
    bool m_jointsDirty = false;
    bool m_needsWarm = true;
    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    float m_stepLength = 0.02f;
    uint64_t m_nextId = 0;
    long m_steps = 0;

    static PhysicsWorld* _current;
};
