/*
 * Keeps a second Bullet world matched to the engine's and runs the same work in it. Sync gathers
 * the engine's objects and triggers, drops mirrors that no longer match, adds missing ones, and
 * copies settings, poses and velocities across; Step then advances the copy, collects trigger
 * contacts and makes the queries that Sync stored. Shapes are borrowed from the engine, so a
 * mirror is usable only while its shape lives. Each mirrored object holds its layer in its user
 * index, because the filter bits of a fixed object do not tell it.
 */
#include "support/BulletMirror.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Node.h"

namespace {

// Layers as Bullet's filter bits, with Bullet's own rule on top: objects
// that do not move (static, kinematic, a trigger standing in the stage) never
// pair with each other. Those carry only the static bit and ask for the
// layers they meet; moving ones carry their layer's bit and ask for the
// layers they meet and the static bit.
constexpr unsigned StaticBit = 1u << 30;
int Group(int layer, bool fixed) { return static_cast<int>(fixed ? StaticBit : 1u << layer); }
// Bullet pairs two objects only when each one's group is in the other's mask. A moving body
// accepts the static bit whatever the layer of the fixed object, so the layer rule between them is
// settled by the fixed side, whose mask must hold the moving body's layer.
int Mask(int layer, bool fixed) {
    const unsigned mask = Layers::CollisionMask(layer) & ~StaticBit;
    return static_cast<int>(fixed ? mask : mask | StaticBit);
}

// The engine's settings of a body, on the bare one.
void CopySettings(const btRigidBody& from, btRigidBody& to) {
    to.setCollisionFlags(from.getCollisionFlags());
    const btScalar inverse = from.getInvMass();
    const btVector3 inertia = from.getLocalInertia();
    // Bullet stores the inverse mass, so it is turned back: 0.25 gives mass 4. An inverse of 0
    // stays mass 0, which Bullet takes as a body that forces do not move.
    to.setMassProps(inverse > 0 ? 1 / inverse : 0, inertia);
    to.updateInertiaTensor();
    // Must follow the mass, since Bullet multiplies the acceleration by the mass when it is set.
    to.setGravity(from.getGravity());
    to.setDamping(from.getLinearDamping(), from.getAngularDamping());
    to.setSleepingThresholds(from.getLinearSleepingThreshold(), from.getAngularSleepingThreshold());
    to.setFriction(from.getFriction());
    to.setRestitution(from.getRestitution());
    to.setAngularFactor(from.getAngularFactor());
    to.setLinearFactor(from.getLinearFactor());
    to.setFlags(from.getFlags());
}

void CopyState(const btRigidBody& from, btRigidBody& to) {
    to.setWorldTransform(from.getWorldTransform());
    to.setInterpolationWorldTransform(from.getInterpolationWorldTransform());
    to.setLinearVelocity(from.getLinearVelocity());
    to.setAngularVelocity(from.getAngularVelocity());
    to.setInterpolationLinearVelocity(from.getInterpolationLinearVelocity());
    to.setInterpolationAngularVelocity(from.getInterpolationAngularVelocity());
    // The plain setter does not change a state of DISABLE_DEACTIVATION or DISABLE_SIMULATION, so
    // the state is forced.
    to.forceActivationState(from.getActivationState());
    to.setDeactivationTime(from.getDeactivationTime());
}

// A query meets the solids of its layers; a mirrored object keeps its layer
// in its user index.
bool Meets(const btBroadphaseProxy* proxy, int layers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers carry this flag, as does a body that has taken a trigger as its shape, so queries
    // pass through both.
    if (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const int layer = object->getUserIndex();
    // The range is tested before the shift, which is undefined for a negative count or one of 32
    // and more. With layers 10 (bits 1 and 3), layer 3 gives 10 >> 3 = 1 and is met, while layer 2
    // gives 10 >> 2 = 2, whose low bit is 0.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layers) >> layer) & 1u);
}

// Overriding needsCollision puts the layer test in place of Bullet's group and mask test, which
// could not tell the layers of fixed objects apart.
struct LayerRay final : btCollisionWorld::ClosestRayResultCallback {
    LayerRay(const btVector3& from, const btVector3& to, int layers) : ClosestRayResultCallback(from, to), m_layers(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Meets(proxy, m_layers); }
    int m_layers;
};

struct LayerBall final : btCollisionWorld::ContactResultCallback {
    explicit LayerBall(int layers) : m_layers(layers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Meets(proxy, m_layers); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*, int,
                             int) override {
        // Counts contact points, not objects: one object may add several.
        ++found;
        return 0;
    }
    int m_layers;
    int found = 0;
};

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

// The engine's pool sizes: like for like.
btDefaultCollisionConstructionInfo Pools() {
    btDefaultCollisionConstructionInfo pools;
    // When a pool is full Bullet turns to the heap, so pools of another size would change the cost
    // being compared.
    pools.m_defaultMaxPersistentManifoldPoolSize = PhysicsWorld::ManifoldPool;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = PhysicsWorld::ManifoldPool;
    return pools;
}

}  // namespace

BulletMirror::BulletMirror(PhysicsWorld& engine)
    : m_engine(engine),
      m_configuration(std::make_unique<btDefaultCollisionConfiguration>(Pools())),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_configuration.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get())) {
    // Room made ahead lets Step gather up to 256 contacts without allocating.
    m_contacts.reserve(256);
    m_ball = std::make_unique<btSphereShape>(1.0f);
    // One ball and one object serve the ball queries in turn. The object is not added to the
    // world; contactTest takes it from outside.
    m_ballObject = std::make_unique<btCollisionObject>();
    m_ballObject->setCollisionShape(m_ball.get());
    m_world->setGravity(engine.DynamicsWorld().getGravity());
    m_world->setForceUpdateAllAabbs(engine.DynamicsWorld().getForceUpdateAllAabbs());
}

BulletMirror::~BulletMirror() { Clear(); }

void BulletMirror::Clear() {
    // Joints go before the objects, since each refers to two of the bodies.
    for (auto& j : m_joints) m_world->removeConstraint(j.get());
    m_joints.clear();
    m_jointOf.clear();
    // For a rigid body the dynamics world passes this call on to removeRigidBody, so it serves
    // bodies and plain objects alike.
    for (Mirrored& m : m_objects) m_world->removeCollisionObject(m.object.get());
    m_objects.clear();
    m_bodyOf.clear();
}

// Mirrors one solid: a rigid body becomes a bare rigid body with the same settings and state,
// anything else a plain object filtered as fixed. The layer sets the filter bits and is kept in
// the user index for the queries.
void BulletMirror::AddObject(const btCollisionObject& engine, int layer) {
    Mirrored m{&engine, nullptr, nullptr, engine.getCollisionShape()};
    if (const btRigidBody* body = btRigidBody::upcast(&engine)) {
        // The mass of 0 is only a start. CopySettings puts in the real mass and flags before
        // addRigidBody, which reads them to decide whether the body is listed among the ones it
        // simulates.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, const_cast<btCollisionShape*>(body->getCollisionShape()));
        auto bare = std::make_unique<btRigidBody>(info);
        CopySettings(*body, *bare);
        CopyState(*body, *bare);
        m_bodyOf[&engine] = bare.get();
        bare->setUserIndex(layer);
        const bool fixed = body->isStaticOrKinematicObject();
        m_world->addRigidBody(bare.get(), Group(layer, fixed), Mask(layer, fixed));
        m.object = std::move(bare);
    } else {
        auto bare = std::make_unique<btCollisionObject>();
        bare->setCollisionShape(const_cast<btCollisionShape*>(engine.getCollisionShape()));
        bare->setWorldTransform(engine.getWorldTransform());
        bare->setCollisionFlags(engine.getCollisionFlags());
        bare->setFriction(engine.getFriction());
        bare->setRestitution(engine.getRestitution());
        bare->setUserIndex(layer);
        m_world->addCollisionObject(bare.get(), Group(layer, true), Mask(layer, true));
        bare->forceActivationState(engine.getActivationState());
        m.object = std::move(bare);
    }
    m_objects.push_back(std::move(m));
}

void BulletMirror::AddTrigger(const btCollisionObject& engine, int layer, bool onBody) {
    // A volume that reports contacts and pushes nothing: static where it
    // stands, or moved with the body it is on.
    auto bare = std::make_unique<btCollisionObject>();
    bare->setCollisionShape(const_cast<btCollisionShape*>(engine.getCollisionShape()));
    bare->setWorldTransform(engine.getWorldTransform());
    bare->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                            (onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
    // A trigger on a body is filtered as moving, so it can also meet fixed objects; one that
    // stands still meets moving objects only.
    m_world->addCollisionObject(bare.get(), Group(layer, !onBody), Mask(layer, !onBody));
    // Bullet skips a pair when neither side is active. A trigger on a body is kept awake so that
    // it still meets sleeping objects, while a standing one relies on the other side being awake.
    bare->forceActivationState(onBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    bare->setUserIndex(layer);
    // The null engine pointer is what marks this entry as a trigger in Sync.
    m_objects.push_back({nullptr, &engine, std::move(bare), engine.getCollisionShape()});
}

// Tries to make the trigger the shape of the body it is on. False means no mirrored body
// qualifies, and Sync then adds the trigger as an object of its own. Sync asks only for triggers
// attached to a body, after the solids have been mirrored.
bool BulletMirror::Carries(const btCollisionObject& trigger) {
    // Its body, when the body has no shape of its own and carries nothing yet.
    const auto* collider = static_cast<const Collider*>(trigger.getUserPointer());
    const RigidBody* owner = collider->AttachedRigidBody();
    for (Mirrored& m : m_objects) {
        // Needs the mirror of the owner itself, with an empty shape in the engine. A second
        // trigger on the same body finds m.carried set and is turned away.
        if (!m.engine || m.carried || m.engine->getUserIndex() != PhysicsWorld::BodyObject ||
            m.engine->getUserPointer() != owner || m.engine->getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
            continue;
        auto& bare = static_cast<btRigidBody&>(*m.object);
        auto shape = std::make_unique<btCompoundShape>(false, 1);
        // The child's place is relative to the body: with no rotation, a body at x = 2 and a
        // trigger at x = 5 put the child at x = 3.
        shape->addChildShape(m.engine->getWorldTransform().inverse() * trigger.getWorldTransform(),
                             const_cast<btCollisionShape*>(trigger.getCollisionShape()));
        // The filter bits live in the broadphase proxy, which removal destroys, so they are read
        // first and given back on adding.
        const btBroadphaseProxy* proxy = bare.getBroadphaseHandle();
        const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
        // Leaving and joining again gives the body a new proxy, with bounds from the new shape and
        // no pairs left over from the empty one.
        m_world->removeRigidBody(&bare);
        bare.setCollisionShape(shape.get());
        bare.setCollisionFlags(bare.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        m_world->addRigidBody(&bare, group, mask);
        m.carried = &trigger;
        m.carriedShape = trigger.getCollisionShape();
        // The entry owns the compound, which must last as long as the body that points to it.
        m.carrier = std::move(shape);
        return true;
    }
    return false;
}

// Builds the same joint between the two mirrored bodies, for cone-twist and hinge joints; other
// types are passed over. So is a joint with an end that has no mirrored body, such as one made
// with a single body, whose other end is Bullet's shared fixed body.
void BulletMirror::AddJoint(const btTypedConstraint& joint) {
    auto a = m_bodyOf.find(&joint.getRigidBodyA());
    auto b = m_bodyOf.find(&joint.getRigidBodyB());
    if (a == m_bodyOf.end() || b == m_bodyOf.end()) return;
    std::unique_ptr<btTypedConstraint> bare;
    if (joint.getConstraintType() == CONETWIST_CONSTRAINT_TYPE) {
        const auto& cone = static_cast<const btConeTwistConstraint&>(joint);
        auto c = std::make_unique<btConeTwistConstraint>(*a->second, *b->second, cone.getAFrame(), cone.getBFrame());
        c->setLimit(cone.getSwingSpan1(), cone.getSwingSpan2(), cone.getTwistSpan());
        bare = std::move(c);
    } else if (joint.getConstraintType() == HINGE_CONSTRAINT_TYPE) {
        auto& hinge = const_cast<btHingeConstraint&>(static_cast<const btHingeConstraint&>(joint));
        auto h = std::make_unique<btHingeConstraint>(*a->second, *b->second, hinge.getAFrame(), hinge.getBFrame());
        // A hinge without a limit is left free, as Bullet makes it.
        if (hinge.hasLimit()) h->setLimit(hinge.getLowerLimit(), hinge.getUpperLimit());
        bare = std::move(h);
    } else {
        return;
    }
    // The engine keeps the two ends of a joint from touching unless asked.
    const bool apart = joint.getRigidBodyA().getNumConstraintRefs() > 0 || joint.getRigidBodyB().getNumConstraintRefs() > 0;
    // Bullet notes a constraint on its bodies only when it was added with collision between them
    // turned off, so a reference on either body is the sign used here.
    bare->setEnabled(joint.isEnabled());
    m_world->addConstraint(bare.get(), apart);
    // Pairs the engine's joint with its mirror, so that Sync can compare the order and pass on the
    // enabled state.
    m_jointOf.emplace_back(&joint, bare.get());
    m_joints.push_back(std::move(bare));
}

void BulletMirror::Sync(const std::vector<Query>& queries) {
    btDiscreteDynamicsWorld& engine = m_engine.DynamicsWorld();
    // What the engine's world holds now: its solids, then the scene's triggers.
    m_current.clear();
    const btCollisionObjectArray& objects = engine.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) m_current.push_back(objects[i]);
    std::vector<Collider*> colliders;
    Engine::Get().GetScene().Root().GetComponentsInChildren<Collider>(colliders, true);
    m_existing.clear();
    for (Collider* c : colliders) m_existing.push_back(c->Object());
    m_triggerOnBody.clear();
    for (Collider* c : colliders)
        if (c->IsTrigger() && c->IsInWorld()) {
            m_current.push_back(c->Object());
            // Runs parallel to the triggers in m_current: entry 0 belongs to the first one after
            // the solids.
            m_triggerOnBody.push_back(c->AttachedRigidBody() != nullptr);
        }

    // Objects that went (or whose shape was made again) leave; new ones join.
    auto present = [&](const btCollisionObject* e, const btCollisionShape* shape) {
        // A changed shape counts as absence, because the mirror still points to the old one and
        // has to be made again.
        return std::find(m_current.begin(), m_current.end(), e) != m_current.end() && e->getCollisionShape() == shape;
    };
    auto same = [&](const Mirrored& m) {
        // A body that carries a trigger matches only while both are unchanged. If the trigger
        // goes, the whole mirror is dropped and the body is added again below with its own shape.
        return present(m.engine ? m.engine : m.trigger, m.engineShape) && (!m.carried || present(m.carried, m.carriedShape));
    };
    bool changed = false;
    for (size_t i = 0; i < m_objects.size();) {
        Mirrored& m = m_objects[i];
        if (same(m)) {
            // A trigger that came back during its extra step is an ordinary one again, and gets a
            // new extra step if it leaves later.
            m.leaving = false;
            ++i;
            continue;
        }
        // A trigger the engine took out (a crystal taken) stays for one more
        // step: Bullet tells a contact in the step after the one that made it,
        // where the engine's sweep finds it in the same step.
        if (m.trigger && !m.leaving && m.trigger->getCollisionShape() == m.engineShape &&
            std::find(m_existing.begin(), m_existing.end(), m.trigger) != m_existing.end()) {
            // At the next Sync the mark is already set, so the entry falls through to removal
            // unless the trigger has returned.
            m.leaving = true;
            ++i;
            continue;
        }
        changed = true;
        // A joint may hold the body about to be destroyed, so they all go first. The changed flag
        // has them made again further down.
        for (auto& j : m_joints) m_world->removeConstraint(j.get());
        m_joints.clear();
        m_jointOf.clear();
        if (m_objects[i].engine) m_bodyOf.erase(m_objects[i].engine);
        m_world->removeCollisionObject(m_objects[i].object.get());
        // The next entry slides into place i, so the index does not advance.
        m_objects.erase(m_objects.begin() + static_cast<long>(i));
    }
    const size_t solids = static_cast<size_t>(objects.size());
    for (size_t i = 0; i < m_current.size(); ++i) {
        const btCollisionObject* e = m_current[i];
        // Carried triggers count as known, or one that already shapes its body would be added a
        // second time.
        const bool known = std::any_of(m_objects.begin(), m_objects.end(), [&](const Mirrored& m) {
            return (m.engine ? m.engine : m.trigger) == e || m.carried == e;
        });
        if (known) continue;
        changed = true;
        // With 5 solids, index 7 is the third trigger and reads m_triggerOnBody[2]. Solids come
        // first in the list, so a trigger's body is already mirrored when Carries looks for it.
        if (i < solids)
            AddObject(*e, PhysicsWorld::LayerOf(*e));
        else if (!m_triggerOnBody[i - solids] || !Carries(*e))
            AddTrigger(*e, PhysicsWorld::LayerOf(*e), m_triggerOnBody[i - solids]);
    }
    // Joints, made again when the engine's set changed.
    const int constraints = engine.getNumConstraints();
    // Any object that came or went forces new joints, since removing one has already taken them
    // all out.
    bool jointsSame = !changed && static_cast<int>(m_jointOf.size()) <= constraints;
    for (size_t k = 0; jointsSame && k < m_jointOf.size(); ++k)
        jointsSame = engine.getConstraint(static_cast<int>(k)) == m_jointOf[k].first;
    if (!jointsSame || (m_jointOf.empty() && constraints > 0)) {
        for (auto& j : m_joints) m_world->removeConstraint(j.get());
        m_joints.clear();
        m_jointOf.clear();
        for (int k = 0; k < constraints; ++k) AddJoint(*engine.getConstraint(k));
    }
    // A joint can be switched on or off without the set changing, so this is copied at each sync.
    for (auto& [from, to] : m_jointOf) to->setEnabled(from->isEnabled());

    // Every pose and velocity as the engine's step left them.
    for (Mirrored& m : m_objects) {
        if (m.trigger) {
            // A leaving trigger stays where it was last seen for its extra step.
            if (!m.leaving) m.object->setWorldTransform(m.trigger->getWorldTransform());
        } else if (const btRigidBody* body = btRigidBody::upcast(m.engine)) {
            auto& bare = static_cast<btRigidBody&>(*m.object);
            // Needed even for a body added just now: addRigidBody gives a moving body the world's
            // gravity unless its flags decline it, and this puts the body's own back.
            CopySettings(*body, bare);
            CopyState(*body, bare);
            // CopySettings has just overwritten the flags with the engine's, which would let a
            // body shaped by its trigger push things.
            if (m.carried) bare.setCollisionFlags(bare.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        } else {
            m.object->setWorldTransform(m.engine->getWorldTransform());
        }
    }
    // Kept as a copy for Step, which takes no queries of its own.
    m_queries = queries;
}

void BulletMirror::Step(float dt) {
    // As in BareWorld, no sub-steps means a single step of exactly dt.
    m_world->stepSimulation(dt, 0, dt);
    // Trigger contacts, as Bullet reports them: touching manifolds with a
    // trigger on one side, kept for after the step as a program would.
    m_contacts.clear();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        // A manifold can exist while two objects are merely close, so one without points is not a
        // touch.
        if (m->getNumContacts() == 0) continue;
        const int flags = m->getBody0()->getCollisionFlags() | m->getBody1()->getCollisionFlags();
        if (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) m_contacts.emplace_back(m->getBody0(), m->getBody1());
    }
    // Adds up over steps: a contact that lasts three steps counts three times.
    m_triggerContacts += static_cast<long>(m_contacts.size());
    MakeQueries();
}

// Runs the stored queries for their cost alone; the hits are not kept. A radius above 0 picks the
// ball at from, and otherwise a ray is cast from from to to.
void BulletMirror::MakeQueries() {
    for (const Query& q : m_queries) {
        const btVector3 from = ToBt(q.from);
        if (q.radius > 0.0f) {
            // The shared ball is resized for each query instead of making a new shape.
            m_ball->setUnscaledRadius(q.radius);
            m_ballObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), from));
            LayerBall ball(q.layers);
            m_world->contactTest(m_ballObject.get(), ball);
        } else {
            const btVector3 to = ToBt(q.to);
            LayerRay ray(from, to, q.layers);
            m_world->rayTest(from, to, ray);
        }
    }
}

// Counts broadphase pairs in which both sides are static or kinematic solids. A floor against a
// wall adds 1, a falling body against the floor adds 0, and a pair with a trigger on either side
// is left out.
int BulletMirror::StaticPairs() const {
    btOverlappingPairCache* cache = m_world->getBroadphase()->getOverlappingPairCache();
    int pairs = 0;
    for (int i = 0; i < cache->getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& p = cache->getOverlappingPairArray()[i];
        const auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
        const int triggers = (a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        pairs += !triggers && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject();
    }
    return pairs;
}
