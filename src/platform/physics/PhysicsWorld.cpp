#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAabbUtil2.h>
#include <nlohmann/json.hpp>

#include "platform/physics/BroadphaseFilter.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/DbvtSearch.h"
#include "platform/physics/Joint.h"
#include "platform/physics/LayerDispatcher.h"
#include "platform/physics/NarrowPhase.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerContacts.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

PhysicsWorld* PhysicsWorld::_current = nullptr;

// A moving collider's box at the end of the step, and around its whole sweep.
struct PhysicsWorld::MoverBounds {
    btVector3 endMin, endMax, sweptMin, sweptMax;
};

namespace {

constexpr float MaxRayLength = 1.0e6f;
constexpr btScalar TriggerTreeMargin = btScalar(0.05);

// Common game engines average friction and bounciness; Bullet multiplies them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

bool InMask(int layerMask, int layer) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
}

void Bounds(const Collider& collider, btVector3& min, btVector3& max) {
    collider.Object()->getCollisionShape()->getAabb(collider.Object()->getWorldTransform(), min, max);
}

}  // namespace

PhysicsWorld::PhysicsWorld(const nlohmann::json& settings) {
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
    m_queryObject = std::make_unique<btCollisionObject>();
    m_queryObject->setCollisionShape(m_querySphere.get());
    gCalculateCombinedFrictionCallback = AverageFriction;
    gCalculateCombinedRestitutionCallback = AverageRestitution;
    _current = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Anything still registered is let go, so its own destructor finds no world.
    for (Joint* j : m_joints) {
        if (j->m_joined) m_world->removeConstraint(j->m_constraint.get());
        j->m_joined = false;
        j->m_constraint.reset();
        j->m_index = -1;
    }
    for (Collider* c : m_colliders) {
        Unplace(*c);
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
    if (_current == this) _current = nullptr;
}

PhysicsWorld& PhysicsWorld::Instance() {
    if (_current) return *_current;
    if (!Engine::Exists()) throw std::logic_error("physics needs a running engine");
    Engine& engine = Engine::Get();
    engine.AdoptSystem(std::make_unique<PhysicsWorld>(engine.Settings()));
    return *_current;
}

PhysicsWorld* PhysicsWorld::Current() { return _current; }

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
    for (RigidBody* b : m_bodies) {
        b->ApplyGravity(ToBullet(gravity));
        b->m_body->activate(true);
    }
}

void PhysicsWorld::BeforeSceneUnload() {
    m_contacts->Clear();
    m_needsWarm = true;
}

// Registration.

void PhysicsWorld::AddBody(RigidBody& body) {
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
    UnbuildJoints(body);
    RemoveFromWorld(body);
    while (!body.m_solids.empty() || !body.m_triggers.empty()) {
        Collider* c = body.m_solids.empty() ? body.m_triggers.back() : body.m_solids.back();
        Unplace(*c);
        m_pendingColliders.push_back(c);
    }
    // Kept in order: parents before children when poses are written back.
    m_bodies.erase(m_bodies.begin() + body.m_index);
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
    collider.m_id = ++m_nextId;
    collider.m_index = static_cast<int>(m_colliders.size());
    m_colliders.push_back(&collider);
    m_pendingColliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.m_id == 0) return;
    Unplace(collider);
    Collider* last = m_colliders.back();
    m_colliders[collider.m_index] = last;
    last->m_index = collider.m_index;
    m_colliders.pop_back();
    std::erase(m_pendingColliders, &collider);
    collider.m_id = 0;
    collider.m_index = -1;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    Unplace(collider);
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
    for (size_t i = 0; i < m_pendingColliders.size(); ++i) Resolve(*m_pendingColliders[i]);
    m_pendingColliders.clear();
    if (m_bodiesDirty) {
        m_bodiesDirty = false;
        for (RigidBody* b : m_bodies) {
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

RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Node* n = collider.GetNode(); n; n = n->Parent())
        if (RigidBody* body = n->GetComponent<RigidBody>(); body && body->m_index >= 0) return body;
    return nullptr;
}

void PhysicsWorld::Resolve(Collider& collider) {
    if (collider.m_id == 0) return;
    RigidBody* body = FindBody(collider);
    if (collider.m_placed && collider.m_body == body && !collider.m_shapeDirty) return;
    const bool bodyChanged = collider.m_body != body;
    Unplace(collider);
    if (bodyChanged && collider.ShapeFollowsBody()) collider.m_shapeDirty = true;
    collider.m_body = body;  // the mesh collider's shape depends on it
    if (!collider.Build()) {
        collider.m_body = nullptr;
        return;
    }
    Place(collider, body);
}

void PhysicsWorld::Place(Collider& collider, RigidBody* body) {
    if (body) {
        body->AttachCollider(collider);
        if (!collider.IsTrigger()) {
            RemoveFromWorld(*body);
            m_bodiesDirty = true;
        }
    } else {
        collider.m_body = nullptr;
        collider.m_syncedStamp = Node::LatestTransformStamp();
        collider.SetPose(collider.NodeTransform());
        collider.m_stepStart = collider.Pose();
        if (!collider.IsTrigger()) {
            m_world->addCollisionObject(collider.Object(), btBroadphaseProxy::StaticFilter,
                                        btBroadphaseProxy::AllFilter);
            collider.Object()->setActivationState(ISLAND_SLEEPING);
            collider.m_inBulletWorld = true;
        }
    }
    if (collider.IsTrigger() && (!body || body->m_simulated)) {
        btVector3 min, max;
        Bounds(collider, min, max);
        collider.m_leaf = m_triggerTree->insert(btDbvtVolume::FromMM(min, max), &collider);
        collider.m_leafLayer = collider.GetNode()->Layer();
        ++m_triggersOnLayer[collider.m_leafLayer];
    }
    collider.m_placed = true;
}

void PhysicsWorld::Unplace(Collider& collider) {
    if (!collider.m_placed) return;
    if (RigidBody* body = collider.m_body) {
        if (!collider.IsTrigger()) {
            RemoveFromWorld(*body);
            m_bodiesDirty = true;
        }
        body->DetachCollider(collider);
    }
    if (collider.m_inBulletWorld) {
        m_world->removeCollisionObject(collider.Object());
        collider.m_inBulletWorld = false;
    }
    if (collider.m_leaf) {
        m_triggerTree->remove(collider.m_leaf);
        collider.m_leaf = nullptr;
        --m_triggersOnLayer[collider.m_leafLayer];
    }
    collider.m_placed = false;
}

void PhysicsWorld::UpdateBounds(Collider& collider) {
    if (collider.m_inBulletWorld) m_world->updateSingleAabb(collider.Object());
    if (collider.m_leaf) {
        btVector3 min, max;
        Bounds(collider, min, max);
        btDbvtVolume volume = btDbvtVolume::FromMM(min, max);
        m_triggerTree->update(collider.m_leaf, volume, TriggerTreeMargin);
    }
}

void PhysicsWorld::AddToWorld(RigidBody& body) {
    if (body.m_inWorld || body.m_dirty || !body.m_simulated) return;
    m_world->addRigidBody(body.m_body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.m_inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(RigidBody& body) {
    body.m_dirty = true;
    m_bodiesDirty = true;
    if (!body.m_inWorld) return;
    m_world->removeRigidBody(body.m_body.get());
    body.m_inWorld = false;
}

void PhysicsWorld::BuildJoints() {
    m_jointsDirty = false;
    for (Joint* j : m_joints) {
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
    if (dt != m_stepLength) {
        m_stepLength = dt;
        for (RigidBody* b : m_bodies) b->ApplyDamping(dt);
    }
    m_triggerLayers = 0;
    for (int l = 0; l < Layers::Count; ++l)
        if (m_triggersOnLayer[l] > 0) m_triggerLayers |= 1u << l;
    for (RigidBody* b : m_bodies) b->m_movedInStep = b->m_inWorld && b->BeginStep(m_triggerLayers);
    FollowStaticColliders();
    m_world->stepSimulation(dt, 0, dt);
    for (RigidBody* b : m_bodies)
        if (b->m_inWorld && b->EndStep()) b->m_movedInStep = true;
    // After every dynamic pose is written: kinematic bodies carried by them follow.
    for (RigidBody* b : m_bodies) {
        if (!b->m_inWorld) continue;
        const bool followed = b->FollowNode();
        if (!b->m_movedInStep && !followed) continue;
        // Bullet refreshes the bounds of every moving body when the next step
        // begins, as bare Bullet does; queries meanwhile test exact poses.
        UpdateAttachedPoses(*b);
    }
    FindTriggerPairs();
    ++m_steps;
}

void PhysicsWorld::AfterFixedStep(float) { m_contacts->Dispatch(); }

void PhysicsWorld::FollowStaticColliders() {
    const uint64_t now = Node::LatestTransformStamp();
    for (Collider* c : m_colliders) {
        if (!c->m_placed || c->m_body || !c->GetNode()->TransformChangedSince(c->m_syncedStamp)) continue;
        c->m_syncedStamp = now;
        c->FollowScale();
        c->SetPose(c->NodeTransform());
        c->m_stepStart = c->Pose();
        UpdateBounds(*c);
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
    for (Collider* c : body.m_triggers) {
        c->SetPose(pose * c->m_offset);
        UpdateBounds(*c);
    }
}

void PhysicsWorld::FreshPose(Collider& c) {
    if (c.m_poseStale && c.m_body && c.m_body->m_body) c.SetPose(c.m_body->m_body->getWorldTransform() * c.m_offset);
}

// Triggers.

void PhysicsWorld::FindTriggerPairs() {
    for (RigidBody* b : m_bodies) {
        if (!b->m_inWorld) continue;
        for (Collider* c : b->m_triggers) TestMover(*c);
        for (Collider* c : b->m_solids)
            if (c->m_sweeps) TestMover(*c);
    }
}

template <class F>
void PhysicsWorld::ForEachCollider(const btBroadphaseProxy& proxy, F&& f) {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object->getUserIndex() == ColliderObject) {
        f(*static_cast<Collider*>(object->getUserPointer()));
    } else if (object->getUserIndex() == BodyObject) {
        for (Collider* c : static_cast<RigidBody*>(object->getUserPointer())->m_solids) f(*c);
    }
}

void PhysicsWorld::TestMover(Collider& mover) {
    MoverBounds bounds;
    const btCollisionShape& shape = *mover.Shape();
    shape.getAabb(mover.Pose(), bounds.endMin, bounds.endMax);
    shape.getAabb(mover.PoseAtStepStart(), bounds.sweptMin, bounds.sweptMax);
    bounds.sweptMin.setMin(bounds.endMin);
    bounds.sweptMax.setMax(bounds.endMax);
    m_found.clear();
    m_search->Box(*m_triggerTree, bounds.sweptMin, bounds.sweptMax, m_found);
    for (void* data : m_found) TestPair(mover, bounds, *static_cast<Collider*>(data));
    if (!mover.IsTrigger()) return;
    m_found.clear();
    m_search->Box(m_broadphase->m_sets[0], bounds.sweptMin, bounds.sweptMax, m_found);
    m_search->Box(m_broadphase->m_sets[1], bounds.sweptMin, bounds.sweptMax, m_found);
    for (void* data : m_found)
        ForEachCollider(*static_cast<const btBroadphaseProxy*>(data),
                        [&](Collider& other) { TestPair(mover, bounds, other); });
}

void PhysicsWorld::TestPair(Collider& mover, const MoverBounds& bounds, Collider& other) {
    if (&other == &mover || !other.m_placed) return;
    if (!mover.IsTrigger() && !other.IsTrigger()) return;
    if (other.m_body && other.m_body == mover.m_body) return;
    if (!Layers::Collides(mover.GetNode()->Layer(), other.GetNode()->Layer())) return;
    // The trees hold padded boxes; exact ones spare most shape tests.
    btVector3 min, max;
    Bounds(other, min, max);
    if (!TestAabbAgainstAabb2(bounds.sweptMin, bounds.sweptMax, min, max)) return;
    // Two moving colliders both test the pair, each sweeping itself; the
    // contacts keep one.
    bool hit = TestAabbAgainstAabb2(bounds.endMin, bounds.endMax, min, max) &&
               m_narrow->Touching(*mover.Object(), *other.Object());
    if (!hit && !(mover.PoseAtStepStart() == mover.Pose()))
        hit = m_narrow->Sweeps(*mover.Object(), mover.PoseAtStepStart(), mover.Pose(), *other.Object());
    if (hit) m_contacts->Add(mover, other);
}

// Queries.

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, bool hitTriggers) {
    Flush();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    const float distance = std::min(maxDistance, MaxRayLength);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction * (distance / length));
    btScalar best = 1;
    btVector3 bestNormal(0, 0, 0);
    Collider* bestCollider = nullptr;
    auto test = [&](Collider& c) {
        if (!c.m_placed || (c.IsTrigger() && !hitTriggers) || !InMask(layerMask, c.GetNode()->Layer())) return;
        btScalar fraction = best;
        btVector3 normal;
        FreshPose(c);
        if (m_narrow->Ray(*c.Object(), from, to, fraction, normal) && fraction < best) {
            best = fraction;
            bestNormal = normal;
            bestCollider = &c;
        }
    };
    m_found.clear();
    m_search->Ray(m_broadphase->m_sets[0], from, to, m_found);
    m_search->Ray(m_broadphase->m_sets[1], from, to, m_found);
    for (void* data : m_found) ForEachCollider(*static_cast<const btBroadphaseProxy*>(data), test);
    if (hitTriggers) {
        m_found.clear();
        m_search->Ray(*m_triggerTree, from, to, m_found);
        for (void* data : m_found) test(*static_cast<Collider*>(data));
    }
    if (!bestCollider) return false;
    hit.collider = bestCollider;
    hit.rigidBody = bestCollider->m_body;
    hit.node = bestCollider->GetNode();
    hit.point = ToGlm(from.lerp(to, best));
    hit.normal = bestNormal.length2() > 0 ? ToGlm(bestNormal.normalized()) : glm::vec3(0.0f);
    hit.distance = best * distance;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, int layerMask, std::vector<Collider*>& out,
                                bool hitTriggers) {
    Flush();
    out.clear();
    if (!(radius >= 0.0f)) return 0;
    m_querySphere->setUnscaledRadius(std::max(radius, 1e-4f));
    m_queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    auto test = [&](Collider& c) {
        if (!c.m_placed || (c.IsTrigger() && !hitTriggers) || !InMask(layerMask, c.GetNode()->Layer())) return;
        FreshPose(c);
        if (m_narrow->Touching(*m_queryObject, *c.Object())) out.push_back(&c);
    };
    const btVector3 reach(radius, radius, radius);
    const btVector3 min = ToBullet(centre) - reach;
    const btVector3 max = ToBullet(centre) + reach;
    m_found.clear();
    m_search->Box(m_broadphase->m_sets[0], min, max, m_found);
    m_search->Box(m_broadphase->m_sets[1], min, max, m_found);
    for (void* data : m_found) ForEachCollider(*static_cast<const btBroadphaseProxy*>(data), test);
    if (hitTriggers) {
        m_found.clear();
        m_search->Box(*m_triggerTree, min, max, m_found);
        for (void* data : m_found) test(*static_cast<Collider*>(data));
    }
    return static_cast<int>(out.size());
}

// Warming.

void PhysicsWorld::Warm() {
    m_needsWarm = false;
    Flush();
    const size_t colliders = std::max<size_t>(m_colliders.size(), 64);
    m_contacts->Reserve(4 * colliders);
    m_found.reserve(4 * colliders);
    m_pendingColliders.reserve(colliders);
    // The broadphase's pair search grows its stack by doubling; give it room
    // for deep trees up front.
    for (btDbvt& set : m_broadphase->m_sets) set.m_stkStack.reserve(16 * btDbvt::DOUBLE_STACKSIZE);
    // Our objects step aside while a throwaway pile runs through the same
    // world: Bullet's arrays and pools keep the size the pile gave them.
    struct Taken {
        btCollisionObject* object;
        int group;
        int mask;
    };
    std::vector<Taken> taken;
    btCollisionObjectArray& objects = m_world->getCollisionObjectArray();
    taken.reserve(static_cast<size_t>(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        taken.push_back({objects[i], proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask});
    }
    for (Joint* j : m_joints)
        if (j->m_joined) m_world->removeConstraint(j->m_constraint.get());
    for (const Taken& t : taken) m_world->removeCollisionObject(t.object);
    RunWarmPile();
    for (const Taken& t : taken) {
        if (btRigidBody* body = btRigidBody::upcast(t.object))
            m_world->addRigidBody(body, t.group, t.mask);
        else
            m_world->addCollisionObject(t.object, t.group, t.mask);
    }
    for (Joint* j : m_joints)
        if (j->m_joined) m_world->addConstraint(j->m_constraint.get(), !j->EnableCollision());
}

void PhysicsWorld::RunWarmPile() {
    // Twice as many boxes as the scene has bodies, in touching rows on a floor.
    const int count = std::max<int>(64, 2 * static_cast<int>(m_bodies.size()));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) / 2.0f)));
    const btVector3 far(0, -1.0e4f, 0);
    btBoxShape floorShape(btVector3(side + 2.0f, 0.5f, side + 2.0f));
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    boxShape.calculateLocalInertia(1, inertia);
    btRigidBody floor(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape));
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), far));
    m_world->addRigidBody(&floor);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    boxes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto box =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &boxShape, inertia));
        const int column = i / 2;
        const btVector3 at(static_cast<float>(column % side) - side * 0.5f, 0.99f + (i % 2) * 0.99f,
                           static_cast<float>(column / side) - side * 0.5f);
        box->setWorldTransform(btTransform(btQuaternion::getIdentity(), far + at));
        m_world->addRigidBody(box.get());
        boxes.push_back(std::move(box));
    }
    for (int i = 0; i < 8; ++i) m_world->stepSimulation(m_stepLength, 0, m_stepLength);
    for (auto& box : boxes) m_world->removeRigidBody(box.get());
    m_world->removeRigidBody(&floor);
}
