/*
 * Owns the Bullet world and keeps it in step with the registered bodies, colliders and joints.
 * Registration mostly just queues work or sets dirty flags; Flush then resolves colliders,
 * rebuilds bodies and builds joints, in that order, because each stage rests on the one before.
 * FixedStep flushes, takes in node changes, steps Bullet, writes poses back and searches for
 * trigger contacts, which AfterFixedStep hands out. The lists hold plain pointers to components,
 * so each component has to be removed before it dies, or be let go by the destructor here.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <stdexcept>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <nlohmann/json.hpp>

#include "platform/physics/BroadphaseFilter.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderPlacement.h"
#include "platform/physics/DbvtSearch.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerDispatcher.h"
#include "platform/physics/NarrowPhase.h"
#include "platform/physics/PhysicsSearch.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/physics/WorldWarmer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

// Does not own the world: the constructor sets it and the destructor clears it.
PhysicsWorld* PhysicsWorld::_current = nullptr;

namespace {

// Common game engines average friction and bounciness; Bullet multiplies them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Frictions of 0.2 and 0.6 give 0.4, where multiplying would give 0.12.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

}  // namespace

PhysicsWorld::PhysicsWorld(const nlohmann::json& settings) {
    // Anything but an array of exactly three entries leaves the default gravity in place.
    if (settings.contains("gravity") && settings["gravity"].is_array() && settings["gravity"].size() == 3)
        m_gravity = {settings["gravity"][0].get<float>(), settings["gravity"][1].get<float>(),
                     settings["gravity"][2].get<float>()};
    m_stepLength = settings.value("fixedStep", 0.02f);
    // Bullet's pools are made whole up front (4096 of each: 4.4 MB); a stage
    // meets a few hundred pairs at most, and past its pool Bullet allocates.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = ManifoldPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = ManifoldPool;
    m_configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    m_dispatcher = std::make_unique<LayerDispatcher>(m_configuration.get());
    m_filter = std::make_unique<BroadphaseFilter>();
    m_broadphase = std::make_unique<btDbvtBroadphase>();
    m_broadphase->getOverlappingPairCache()->setOverlapFilterCallback(m_filter.get());
    m_solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to the dispatcher, broadphase, solver and configuration. They
    // are declared before it in the class, so they are destroyed after it; keep that order when
    // adding members.
    m_world = std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get());
    m_world->setGravity(ToBullet(m_gravity));
    // Static objects sleep and are moved by hand, so Bullet need not refresh every box.
    m_world->setForceUpdateAllAabbs(false);
    m_triggerTree = std::make_unique<btDbvt>();
    m_search = std::make_unique<DbvtSearch>();
    m_narrow = std::make_unique<NarrowPhase>(*m_dispatcher);
    m_contacts = std::make_unique<TriggerContacts>();
    m_querySphere = std::make_unique<btSphereShape>(1.0f);
    // This object is never added to the world. It only lends its pose and sphere to the exact
    // tests of OverlapSphere.
    m_queryObject = std::make_unique<btCollisionObject>();
    m_queryObject->setCollisionShape(m_querySphere.get());
    // These callbacks are Bullet globals shared by every world in the process, which is why the
    // destructor puts Bullet's own functions back.
    gCalculateCombinedFrictionCallback = AverageFriction;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
    _current = this;
}

// Joints go first, since a constraint refers to its bodies, then colliders, then the bodies
// themselves. The cleared ids and indices make a later Remove call return at once.
PhysicsWorld::~PhysicsWorld() {
    // Anything still registered is let go, so its own destructor finds no world.
    for (Joint* j : m_joints) {
        if (j->m_joined) m_world->removeConstraint(j->m_constraint.get());
        j->m_joined = false;
        j->m_constraint.reset();
        j->m_index = -1;
    }
    for (Collider* c : m_colliders) {
        ColliderPlacement::Unplace(*this, *c);
        c->m_id = 0;
        c->m_index = -1;
    }
    for (RigidBody* b : m_bodies) {
        if (b->m_inWorld) m_world->removeRigidBody(b->m_body.get());
        b->m_inWorld = false;
        b->m_index = -1;
    }
    gCalculateCombinedFrictionCallback = btManifoldResult::calculateCombinedFriction;
    gCalculateCombinedRestitutionCallback = btManifoldResult::calculateCombinedRestitution;
    // The check keeps a world that is no longer the current one from clearing its successor's
    // pointer.
    if (_current == this) _current = nullptr;
}

// The constructor sets `_current`, so the pointer is valid once the engine has adopted the new
// world.
PhysicsWorld& PhysicsWorld::Instance() {
    if (_current) return *_current;
    if (!Engine::Exists()) throw std::logic_error("physics needs a running engine");
    Engine& engine = Engine::Get();
    engine.AdoptSystem(std::make_unique<PhysicsWorld>(engine.Settings()));
    return *_current;
}

PhysicsWorld* PhysicsWorld::Current() { return _current; }

// Relies on the user index to know the type behind the user pointer, so the two must be set
// together. An object with neither index counts as layer 0.
int PhysicsWorld::LayerOf(const btCollisionObject& object) {
    switch (object.getUserIndex()) {
        case ColliderObject: return static_cast<const Collider*>(object.getUserPointer())->GetNode()->Layer();
        case BodyObject: return static_cast<const RigidBody*>(object.getUserPointer())->GetNode()->Layer();
        default: return 0;
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    m_gravity = gravity;
    m_world->setGravity(ToBullet(gravity));
    // Each body gets the new value itself, and is woken, because a sleeping body would otherwise
    // hang where it rests until something touched it.
    for (RigidBody* b : m_bodies) {
        b->ApplyGravity(ToBullet(gravity));
        b->m_body->activate(true);
    }
}

void PhysicsWorld::BeforeSceneUnload() {
    // Drops the contacts before the scene's colliders go, and makes the next FixedStep warm the
    // pools for the new scene.
    m_contacts->Clear();
    m_needsWarm = true;
}

// Registration.

void PhysicsWorld::AddBody(RigidBody& body) {
    // An index of -1 means not registered, so adding twice does nothing.
    if (body.m_index >= 0) return;
    body.m_index = static_cast<int>(m_bodies.size());
    m_bodies.push_back(&body);
    body.Ensure();
    body.m_dirty = true;
    m_bodiesDirty = true;
    m_jointsDirty = true;
    // Colliders below may now belong to this body.
    m_below.clear();
    body.GetNode()->GetComponentsInChildren<Collider>(m_below);
    for (Collider* c : m_below)
        if (c->m_id != 0 &&
            std::find(m_pendingColliders.begin(), m_pendingColliders.end(), c) == m_pendingColliders.end())
            m_pendingColliders.push_back(c);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (body.m_index < 0) return;
    // Joints built on the body must let go of it before it leaves the Bullet world.
    UnbuildJoints(body);
    RemoveFromWorld(body);
    // The loop ends only because Unplace takes the collider out of its body's list. Each one is
    // queued again, so the next Flush resolves it without this body.
    while (!body.m_solids.empty() || !body.m_triggers.empty()) {
        Collider* c = body.m_solids.empty() ? body.m_triggers.back() : body.m_solids.back();
        ColliderPlacement::Unplace(*this, *c);
        m_pendingColliders.push_back(c);
    }
    // Kept in order: parents before children when poses are written back.
    m_bodies.erase(m_bodies.begin() + body.m_index);
    // Everything behind the gap moves down one place: removing index 1 of four turns the old 2 and
    // 3 into 1 and 2.
    for (size_t i = static_cast<size_t>(body.m_index); i < m_bodies.size(); ++i)
        m_bodies[i]->m_index = static_cast<int>(i);
    body.m_index = -1;
    body.m_dirty = true;
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    RemoveFromWorld(body);
    m_jointsDirty = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.m_id != 0) return;
    // Ids start at 1, as 0 marks an unregistered collider. One that is removed and added again
    // gets a new id.
    collider.m_id = ++m_nextId;
    collider.m_index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&collider);
    m_pendingColliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.m_id == 0) return;
    ColliderPlacement::Unplace(*this, collider);
    // Order does not matter here, so the last collider fills the gap instead of the rest shifting.
    // If the collider is itself the last, it is written over itself and popped, which is why its
    // index is reset only afterwards.
    Collider* last = m_colliders.back();
    m_colliders[collider.m_index] = last;
    last->m_index = collider.m_index;
    m_colliders.pop_back();
    // Without this, the next Flush would resolve a collider that has left and may already be
    // destroyed.
    std::erase(m_pendingColliders, &collider);
    collider.m_id = 0;
    collider.m_index = -1;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    // Taken out at once, so no search meets the old shape; the queue brings it back at the next
    // Flush. The lookup keeps it from being queued twice.
    ColliderPlacement::Unplace(*this, collider);
    if (std::find(m_pendingColliders.begin(), m_pendingColliders.end(), &collider) == m_pendingColliders.end())
        m_pendingColliders.push_back(&collider);
}

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.m_index >= 0) return;
    joint.m_index = static_cast<int>(m_joints.size());
    m_joints.push_back(&joint);
    m_jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    if (joint.m_index < 0) return;
    // The constraint has to leave the Bullet world while the joint is still registered and able to
    // release it.
    joint.Unbuild(*m_world);
    Joint* last = m_joints.back();
    m_joints[joint.m_index] = last;
    last->m_index = joint.m_index;
    m_joints.pop_back();
    joint.m_index = -1;
}

void PhysicsWorld::JointChanged(Joint& joint) {
    joint.Unbuild(*m_world);
    m_jointsDirty = true;
}

// Bringing changes in.

void PhysicsWorld::Flush() {
    // Resolving may queue more (a body's colliders); take the list as it grows.
    for (size_t i = 0; i < m_pendingColliders.size(); ++i) ColliderPlacement::Resolve(*this, *m_pendingColliders[i]);
    m_pendingColliders.clear();
    if (m_bodiesDirty) {
        m_bodiesDirty = false;
        for (RigidBody* b : m_bodies) {
            // A dirty body leaves the Bullet world before it is rebuilt, and its colliders' poses
            // are then derived from it afresh.
            if (b->m_dirty) {
                RemoveFromWorld(*b);
                b->Rebuild(m_stepLength);
                UpdateAttachedPoses(*b);
            }
            AddToWorld(*b);
        }
        m_jointsDirty = true;
    }
    if (m_jointsDirty) BuildJoints();
}

void PhysicsWorld::AddToWorld(RigidBody& body) {
    // Flush calls this for every body, so one already in the world is passed over, as are bodies
    // still dirty or not simulated.
    if (body.m_inWorld || body.m_dirty || !body.m_simulated) return;
    m_world->addRigidBody(body.m_body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.m_inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(RigidBody& body) {
    // The flags are set even for a body outside the world, since it needs the rebuild just as
    // much.
    body.m_dirty = true;
    m_bodiesDirty = true;
    if (!body.m_inWorld) return;
    m_world->removeRigidBody(body.m_body.get());
    body.m_inWorld = false;
}

void PhysicsWorld::BuildJoints() {
    m_jointsDirty = false;
    for (Joint* j : m_joints) {
        // A joint that still has its constraint keeps it, but is joined and refreshed again like
        // the new ones.
        if (!j->m_constraint) j->Build();
        j->Join(*m_world);
        j->RefreshEnabled();
    }
}

void PhysicsWorld::UnbuildJoints(const RigidBody& body) {
    for (Joint* j : m_joints)
        if (j->IsBuiltOn(body)) j->Unbuild(*m_world);
    m_jointsDirty = true;
}

// The step.

void PhysicsWorld::FixedStep(float dt) {
    Flush();
    if (m_needsWarm) Warm();
    // Damping depends on the step's length, so it is applied again to all bodies only when that
    // length changes.
    if (dt != m_stepLength) {
        m_stepLength = dt;
        for (RigidBody* b : m_bodies) b->ApplyDamping(dt);
    }
    // Gathers the layers into a bit mask: triggers on layers 0 and 3 give 1 + 8 = 9.
    m_triggerLayers = 0;
    for (int l = 0; l < Layers::Count; ++l)
        if (m_triggersOnLayer[l] > 0) m_triggerLayers |= 1u << l;
    for (RigidBody* b : m_bodies) b->m_movedInStep = b->m_inWorld && b->BeginStep(m_triggerLayers);
    FollowStaticColliders();
    // With 0 as the substep limit Bullet takes one step of exactly `dt`, with no time carried over
    // and no interpolation.
    m_world->stepSimulation(dt, 0, dt);
    for (RigidBody* b : m_bodies)
        if (b->m_inWorld && b->EndStep()) b->m_movedInStep = true;
    // After every dynamic pose is written: kinematic bodies carried by them follow.
    for (RigidBody* b : m_bodies) {
        if (!b->m_inWorld) continue;
        // Called before the moved check, not inside it, so that every body in the world follows
        // its node even if it already counts as moved.
        const bool followed = b->FollowNode();
        if (!b->m_movedInStep && !followed) continue;
        // Bullet refreshes the bounds of every moving body when the next step
        // begins, as bare Bullet does; queries meanwhile test exact poses.
        UpdateAttachedPoses(*b);
    }
    // Has to come after all poses are written, since each mover is swept to the pose it now holds.
    PhysicsSearch::FindTriggerPairs(*this);
    ++m_steps;
}

// Handlers run here, outside the loops over bodies and search results, so what they add or remove
// cannot upset those loops.
void PhysicsWorld::AfterFixedStep(float) { m_contacts->Dispatch(); }

void PhysicsWorld::FollowStaticColliders() {
    const uint64_t now = Node::LatestTransformStamp();
    for (Collider* c : m_colliders) {
        // Colliders on a body are left out, as UpdateAttachedPoses places them.
        if (!c->m_placed || c->m_body || !c->GetNode()->TransformChangedSince(c->m_syncedStamp)) continue;
        c->m_syncedStamp = now;
        // The scale is followed before poses are compared, because a node may change its scale
        // without moving.
        const bool scaled = c->FollowScale();
        const btTransform pose = c->NodeTransform();
        // Put back where it was (a restart): Bullet's tree of resting objects keeps it.
        if (!scaled && pose == c->Pose()) continue;
        c->SetPose(pose);
        // Both poses are set alike, so the move is a jump with no path to sweep.
        c->m_stepStart = pose;
        ColliderPlacement::UpdateBounds(*this, *c);
    }
}

void PhysicsWorld::UpdateAttachedPoses(RigidBody& body) {
    const btTransform& pose = body.m_body->getWorldTransform();
    // Solids no trigger can meet catch up only when a query looks at them.
    for (Collider* c : body.m_solids) {
        if (c->m_sweeps)
            c->SetPose(pose * c->m_offset);
        else
            c->m_poseStale = true;
    }
    // Triggers live in the world's own tree, which Bullet does not refresh when it steps, so their
    // boxes are updated here once the new pose is set.
    for (Collider* c : body.m_triggers) {
        c->SetPose(pose * c->m_offset);
        ColliderPlacement::UpdateBounds(*this, *c);
    }
}
