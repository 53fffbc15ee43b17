/*
 * Ties a scene node to a Bullet rigid body that Ensure creates on first need. The settings live in
 * plain members, so they can be changed before a Bullet body exists, and a change of shape waits
 * behind m_dirty for Rebuild. For a step, BeginStep carries node moves, queued moves and velocity
 * changes into Bullet, and EndStep writes the resulting pose back to the node. m_syncedStamp marks
 * the last hand-over, which keeps the class's own writes from being taken for moves made by code.
 * BeginStep, Teleport and the Apply methods use m_body unchecked, so Ensure must have run before
 * them.
 */
#include "platform/physics/RigidBody.h"

#include "platform/scene/Layers.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace {

// Bullet damps by (1 - d)^dt per step; this d gives the factor 1 - drag * dt.
btScalar BulletDamping(float drag, float dt) {
    // The result depends on dt, so damping has to be applied again when the step length changes.
    // With drag 2 and dt 0.02, keep is 0.96 and the result is 1 - 0.96^50, about 0.87. Once drag *
    // dt reaches 1, keep is 0 and the velocity is wiped out in a step.
    if (drag <= 0.0f || dt <= 0.0f) return 0;
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    return 1.0f - std::pow(keep, 1.0f / dt);
}

// A body can be made by Ensure while there is no current world, hence the fallback value here and
// in WorldStep.
btVector3 WorldGravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? ToBullet(world->Gravity()) : btVector3(0, -9.81f, 0);
}

float WorldStep() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->StepLength() : 0.02f;
}

}  // namespace

RigidBody::RigidBody() = default;

// The Bullet body, collider lists, queued moves and world index keep their defaults, so the copy
// starts unregistered and dirty and joins the world through its own OnEnable.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      m_mass(other.m_mass),
      m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag),
      m_useGravity(other.m_useGravity),
      m_isKinematic(other.m_isKinematic),
      m_freezeRotation(other.m_freezeRotation),
      m_simulated(other.m_simulated) {}

RigidBody::~RigidBody() {
    // An index below 0 means the world holds no entry for this body. The world may also be gone
    // already, so Current() is tested.
    if (m_index >= 0)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

// Bullet takes a mass of 0 for a static body, and AddForce divides by this value, so zero and
// negative masses are raised to a tiny positive one.
float RigidBody::SafeMass() const { return std::max(m_mass, 1e-7f); }

void RigidBody::SetMass(float mass) {
    m_mass = mass;
    if (m_body) ApplyMass();
}

void RigidBody::SetDrag(float drag) {
    m_drag = drag;
    if (m_body) ApplyDamping(WorldStep());
}

void RigidBody::SetAngularDrag(float drag) {
    m_angularDrag = drag;
    if (m_body) ApplyDamping(WorldStep());
}

void RigidBody::SetUseGravity(bool use) {
    m_useGravity = use;
    if (!m_body) return;
    ApplyGravity(WorldGravity());
    // A sleeping body would otherwise stay where it hangs after gravity is switched on.
    m_body->activate(true);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (m_isKinematic == kinematic) return;
    m_isKinematic = kinematic;
    // A registered body is reported to the world; an unregistered one only needs the flag that
    // asks for a rebuild.
    if (m_index >= 0)
        PhysicsWorld::Instance().BodyChanged(*this);
    else
        m_dirty = true;
}

void RigidBody::SetSimulated(bool simulated) {
    if (m_simulated == simulated) return;
    m_simulated = simulated;
    // Nothing more to do while unregistered: OnEnable reads m_simulated when it decides whether to
    // start the pose track.
    if (m_index < 0) return;
    // Only what the simulation moves is drawn between its steps.
    if (simulated)
        m_poseTrack.Start(*GetNode());
    else
        m_poseTrack.Stop();
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.BodyChanged(*this);
    // Its triggers leave the trigger tree or come back to it.
    for (size_t i = m_triggers.size(); i-- > 0;) world.ColliderChanged(*m_triggers[i]);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    m_freezeRotation = freeze;
    if (!m_body) return;
    m_body->setAngularFactor(freeze ? 0.0f : 1.0f);
    // A zero angular factor only stops new spin from building up; the spin the body already has
    // must be cleared by hand.
    if (freeze) m_body->setAngularVelocity(btVector3(0, 0, 0));
}

glm::vec3 RigidBody::Velocity() const { return m_body ? ToGlm(m_body->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    btRigidBody& body = Ensure();
    body.setLinearVelocity(ToBullet(velocity));
    body.activate(true);
}

glm::vec3 RigidBody::AngularVelocity() const { return m_body ? ToGlm(m_body->getAngularVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
    btRigidBody& body = Ensure();
    // The angular factor is 0 while rotation is frozen, so a frozen body keeps no spin from this
    // call.
    body.setAngularVelocity(ToBullet(velocity) * body.getAngularFactor());
    body.activate(true);
}

glm::vec3 RigidBody::Position() const {
    if (m_body) return ToGlm(m_body->getWorldTransform().getOrigin());
    return GetNode() ? GetNode()->Position() : glm::vec3(0.0f);
}

glm::quat RigidBody::Rotation() const {
    if (m_body) return ToGlm(m_body->getWorldTransform().getRotation());
    return GetNode() ? GetNode()->Rotation() : glm::quat(1, 0, 0, 0);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (m_isKinematic) return;
    btRigidBody& body = Ensure();
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBullet(force)); break;
        // Bullet divides the force by the mass, so multiplying by it first makes the acceleration
        // independent of mass.
        case ForceMode::Acceleration: body.applyCentralForce(ToBullet(force * SafeMass())); break;
        // Instant changes wait for the step, as forces do, so that a velocity
        // set after them in the same step does not swallow them.
        case ForceMode::Impulse: m_pendingVelocityChange += force / SafeMass(); break;
        // Both instant modes add up in m_pendingVelocityChange until BeginStep applies the sum. An
        // impulse of 10 on a mass of 2 adds 5 to the velocity.
        case ForceMode::VelocityChange: m_pendingVelocityChange += force; break;
    }
    body.activate(true);
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Range and fall-off use the real centre, while the lowered one only turns the direction. A
    // force of 100 with radius 10 on a body 4 away is scaled by 1 - 4/10 to 60. If the body sits
    // exactly on the lowered centre there is no direction to take, and the push goes straight up.
    const glm::vec3 position = Position();
    const float distance = glm::length(position - centre);
    if (radius > 0.0f && distance > radius) return;
    glm::vec3 direction = position - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    AddForce(direction * (force * falloff), mode);
}

// Only the latest target is kept. BeginStep uses it up for a dynamic body; for a kinematic one the
// flag lasts until EndStep has written the node.
void RigidBody::MovePosition(const glm::vec3& position) {
    m_movePosition = position;
    m_hasMovePosition = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    m_moveRotation = glm::normalize(rotation);
    m_hasMoveRotation = true;
}

bool RigidBody::IsSleeping() const { return m_body && m_body->getActivationState() == ISLAND_SLEEPING; }

void RigidBody::WakeUp() {
    if (m_body) m_body->activate(true);
}

void RigidBody::OnEnable() {
    PhysicsWorld::Instance().AddBody(*this);
    if (m_simulated) m_poseTrack.Start(*GetNode());
}

void RigidBody::OnDisable() {
    m_poseTrack.Stop();
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveBody(*this);
}

// Creates the Bullet body on an empty shape, which Rebuild replaces once there are solid
// colliders. Bullet keeps a raw pointer to that shape, so m_empty must live on beside the body.
btRigidBody& RigidBody::Ensure() {
    if (m_body) return *m_body;
    m_empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, m_empty.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserPointer(this);
    m_body->setUserIndex(PhysicsWorld::BodyObject);
    // Without this flag, adding the body to a world would overwrite the gravity that ApplyGravity
    // sets from m_useGravity.
    m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    m_body->setSleepingThresholds(0.2f, 0.2f);
    if (const Node* node = GetNode()) {
        const btTransform pose = ToBullet(node->Position(), node->Rotation());
        m_body->setWorldTransform(pose);
        m_body->setInterpolationWorldTransform(pose);
    }
    ApplyMass();
    ApplyDamping(WorldStep());
    return *m_body;
}

void RigidBody::Rebuild(float dt) {
    btRigidBody& body = Ensure();
    TeleportToNode();
    // Brings scales and offsets up to date first, because the compound below is built from
    // m_offset.
    FollowColliders(true);
    btCollisionShape* shape = m_empty.get();
    std::unique_ptr<btCompoundShape> compound;
    // A lone collider centred on the body's own node needs no offset, so its shape serves
    // directly. In the other cases a compound holds the offsets, with children in m_solids order
    // because FollowColliders addresses them by that index.
    if (m_solids.size() == 1 && m_solids[0]->GetNode() == GetNode() && m_solids[0]->Center() == glm::vec3(0.0f)) {
        shape = m_solids[0]->Shape();
    } else if (!m_solids.empty()) {
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(m_solids.size()));
        for (Collider* c : m_solids) compound->addChildShape(c->m_offset, c->Shape());
        shape = compound.get();
    }
    body.setCollisionShape(shape);
    // The old compound is freed here, so the body must already have been given its new shape.
    m_compound = std::move(compound);
    if (!m_solids.empty()) {
        body.setFriction(m_solids[0]->Friction());
        body.setRestitution(m_solids[0]->Bounciness());
    }
    body.setAngularFactor(m_freezeRotation ? 0.0f : 1.0f);
    // Inertia is computed from the collision shape, so this has to follow setCollisionShape.
    ApplyMass();
    ApplyDamping(dt);
    m_dirty = false;
}

void RigidBody::ApplyMass() {
    btRigidBody& body = *m_body;
    if (m_isKinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep. The forced call is needed in both branches, since
        // the ordinary setter does not leave DISABLE_DEACTIVATION.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        const btScalar mass = SafeMass();
        btVector3 inertia(0, 0, 0);
        if (body.getCollisionShape() == m_empty.get())
            inertia.setValue(mass * 0.1f, mass * 0.1f, mass * 0.1f);  // a ball of radius 0.5
        else
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    // Bullet stores gravity as a force, mass times acceleration, so it must be set again after the
    // mass has changed.
    ApplyGravity(WorldGravity());
}

void RigidBody::ApplyGravity(const btVector3& gravity) {
    m_body->setGravity(m_useGravity ? gravity : btVector3(0, 0, 0));
}

void RigidBody::ApplyDamping(float dt) {
    m_body->setDamping(BulletDamping(m_drag, dt), BulletDamping(m_angularDrag, dt));
}

// Reads m_appliedScale, so FollowScale must have run before. On the body's own node a centre of
// (0, 1, 0) at scale 2 gives the offset (0, 2, 0) without rotation; elsewhere the collider's
// transform is brought into the body node's frame.
btTransform RigidBody::OffsetOf(Collider& collider) const {
    if (collider.GetNode() == GetNode())
        return btTransform(btQuaternion::getIdentity(), ToBullet(collider.m_appliedScale * collider.Center()));
    const Node& node = *GetNode();
    return ToBullet(node.Position(), node.Rotation()).inverse() * collider.NodeTransform();
}

bool RigidBody::ColliderMoved(const Collider& collider) const {
    // The walk stops short of the body's node, since a move of that node carries body and collider
    // alike and leaves the offset unchanged.
    for (const Node* n = collider.GetNode(); n && n != GetNode(); n = n->Parent())
        if (n->TransformStamp() > collider.m_syncedStamp) return true;
    return false;
}

bool RigidBody::FollowColliders(bool force) {
    bool solidsChanged = false;
    bool changed = false;
    // One index runs over the solids and then the triggers, so for a solid it is also the child
    // index in the compound.
    for (size_t i = 0; i < m_solids.size() + m_triggers.size(); ++i) {
        const bool solid = i < m_solids.size();
        Collider& c = solid ? *m_solids[i] : *m_triggers[i - m_solids.size()];
        const bool scaled = c.FollowScale();
        if (!force && !scaled && !ColliderMoved(c)) continue;
        c.m_offset = OffsetOf(c);
        c.m_syncedStamp = Node::LatestTransformStamp();
        if (solid) {
            if (m_compound) m_compound->updateChildTransform(static_cast<int>(i), c.m_offset, false);
            solidsChanged = true;
        } else {
            changed = true;
        }
    }
    // The bounds and the inertia are renewed once after the loop instead of per child. A forced
    // call leaves both to Rebuild.
    if (solidsChanged && !force) {
        if (m_compound) m_compound->recalculateLocalAabb();
        ApplyMass();
    }
    return changed || solidsChanged;
}

void RigidBody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
    const btTransform pose = ToBullet(position, rotation);
    m_body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two transforms.
    // Setting both makes this a jump that pushes nothing.
    m_body->setInterpolationWorldTransform(pose);
    m_body->activate(true);
}

void RigidBody::TeleportToNode() {
    const Node& node = *GetNode();
    Teleport(node.Position(), node.Rotation());
    m_syncedStamp = Node::LatestTransformStamp();
}

bool RigidBody::BeginStep(unsigned triggerLayers) {
    const Node& node = *GetNode();
    btRigidBody& body = *m_body;
    // A kinematic body follows any move of its node, a parent's included; a
    // dynamic one only its own node being placed.
    bool moved = m_isKinematic ? node.TransformChangedSince(m_syncedStamp) : node.TransformStamp() > m_syncedStamp;
    if (moved) TeleportToNode();
    moved = FollowColliders(false) || moved;
    const bool moving = m_hasMovePosition || m_hasMoveRotation;
    moved = moved || moving;
    // Starts from the current pose, so a move of position alone keeps the rotation and the other
    // way round.
    btTransform target = body.getWorldTransform();
    if (m_hasMovePosition) target.setOrigin(ToBullet(m_movePosition));
    if (m_hasMoveRotation) target.setRotation(ToBullet(m_moveRotation));
    if (moving && !m_isKinematic) {
        Teleport(ToGlm(target.getOrigin()), ToGlm(target.getRotation()));
        m_hasMovePosition = m_hasMoveRotation = false;
    }
    // The start poses are taken after any teleport but before a kinematic move changes the
    // transform, because start refers to the live one.
    const btTransform& start = body.getWorldTransform();
    // A solid that collides with no layer holding a trigger can meet none: it is not swept.
    for (Collider* c : m_solids) {
        c->m_sweeps = (Layers::CollisionMask(c->GetNode()->Layer()) & triggerLayers) != 0;
        if (c->m_sweeps) c->m_stepStart = start * c->m_offset;
    }
    for (Collider* c : m_triggers) c->m_stepStart = start * c->m_offset;
    if (moving && m_isKinematic) {
        // Bullet turns the move into a velocity that carries what rests on the body.
        body.setWorldTransform(target);
    }
    if (!m_isKinematic && m_pendingVelocityChange != glm::vec3(0.0f)) {
        body.setLinearVelocity(body.getLinearVelocity() + ToBullet(m_pendingVelocityChange) * body.getLinearFactor());
        body.activate(true);
    }
    // Also cleared for a kinematic body, so that nothing queued earlier kicks it when it turns
    // dynamic.
    m_pendingVelocityChange = glm::vec3(0.0f);
    m_awakeAtStart = body.isActive();
    return moved;
}

bool RigidBody::EndStep() {
    if (m_isKinematic) {
        if (!m_hasMovePosition && !m_hasMoveRotation) return false;
        m_hasMovePosition = m_hasMoveRotation = false;
    } else if (!m_awakeAtStart && !m_body->isActive()) {
        return false;
    }
    Node& node = *GetNode();
    const btTransform& pose = m_body->getWorldTransform();
    node.SetPosition(ToGlm(pose.getOrigin()));
    node.SetRotation(ToGlm(pose.getRotation()));
    // Taken after both writes, or the next BeginStep would read them as a move by code.
    m_syncedStamp = Node::LatestTransformStamp();
    return true;
}

bool RigidBody::FollowNode() {
    if (!m_isKinematic || !GetNode()->TransformChangedSince(m_syncedStamp)) return false;
    TeleportToNode();
    return true;
}

void RigidBody::AttachCollider(Collider& collider) {
    collider.m_body = this;
    // The scale comes first because OffsetOf reads it. Triggers are no part of the shape, so only
    // a solid collider marks the body dirty.
    collider.FollowScale();
    collider.m_offset = OffsetOf(collider);
    collider.m_syncedStamp = Node::LatestTransformStamp();
    const btTransform pose = (m_body ? m_body->getWorldTransform() : btTransform::getIdentity()) * collider.m_offset;
    collider.m_stepStart = pose;
    collider.SetPose(pose);
    if (collider.IsTrigger()) {
        m_triggers.push_back(&collider);
    } else {
        m_solids.push_back(&collider);
        m_dirty = true;
    }
}

void RigidBody::DetachCollider(Collider& collider) {
    // Erasing keeps the order of the rest, which matters because the first solid gives the body
    // its friction and bounciness.
    std::erase(m_triggers, &collider);
    if (std::erase(m_solids, &collider) > 0) m_dirty = true;
    collider.m_body = nullptr;
}

void RigidBody::RegisterType() {
    // The fields are bound to the members, not to the setters, so writing one does not by itself
    // update an existing Bullet body.
    TypeRegistry::Instance()
        .Register<RigidBody>("RigidBody")
        .Field("m_mass", &RigidBody::m_mass)
        .Field("m_drag", &RigidBody::m_drag)
        .Field("m_angularDrag", &RigidBody::m_angularDrag)
        .Field("m_useGravity", &RigidBody::m_useGravity)
        .Field("m_isKinematic", &RigidBody::m_isKinematic)
        .Field("m_freezeRotation", &RigidBody::m_freezeRotation);
}
