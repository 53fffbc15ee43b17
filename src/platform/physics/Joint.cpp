/*
 * Turns a joint's settings into a Bullet constraint and keeps it in step with its two bodies.
 * Enabling lists the joint with the physics world; Build then makes the constraint once the bodies
 * are ready, Join puts it in or out of the simulation, and Unbuild takes it apart. The setters
 * change only the fields and notify the world, so a live constraint keeps its old settings until
 * it is made again.
 */
#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

Joint::Joint() = default;

Joint::Joint(const Joint& other)
    : Component(other),
      m_connectedBody(other.m_connectedBody),
      m_anchor(other.m_anchor),
      m_axis(other.m_axis),
      m_enableCollision(other.m_enableCollision) {}

// An index of -1 means the world does not list this joint. Current may give null, so a joint can
// be destroyed after the world is gone.
Joint::~Joint() {
    if (m_index >= 0)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
    m_connectedBody = body;
    SettingsChanged();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
    m_anchor = anchor;
    SettingsChanged();
}

void Joint::SetAxis(const glm::vec3& axis) {
    m_axis = axis;
    SettingsChanged();
}

void Joint::SettingsChanged() {
    if (m_index >= 0)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->JointChanged(*this);
}

void Joint::OnEnable() { PhysicsWorld::Instance().AddJoint(*this); }

void Joint::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveJoint(*this);
}

// Made and placed: what a joint is made from.
bool Joint::Ready(const RigidBody* body) { return body && body->Body() && !body->m_dirty; }

void Joint::Build() {
    RigidBody* a = GetNode()->GetComponent<RigidBody>();
    RigidBody* b = m_connectedBody.Get();
    // A connection that has an owner but no ready body makes the joint wait; going on would tie it
    // to the world instead. A body is not joined to itself.
    if (!Ready(a) || (m_connectedBody.Owner() && !Ready(b)) || a == b) return;
    // A frame at the anchor whose turning column is the axis.
    btVector3 axis = ToBullet(m_axis);
    // An axis of zero length cannot be normalized, so x is used.
    axis = axis.length2() > 0 ? axis.normalized() : btVector3(1, 0, 0);
    btVector3 p, q;
    btPlaneSpace1(axis, p, q);
    // (axis, p, q) and (p, q, axis) are cyclic turns of each other, so either order gives a
    // right-handed rotation.
    const btVector3 c0 = FrameAxis() == 0 ? axis : p;
    const btVector3 c1 = FrameAxis() == 0 ? p : q;
    const btVector3 c2 = FrameAxis() == 0 ? q : axis;
    const btMatrix3x3 basis(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
    const btTransform& poseA = a->Body()->getWorldTransform();
    const btVector3 anchor = poseA.invXform(ToBullet(GetNode()->TransformPoint(m_anchor)));
    const btTransform frameA(basis, anchor);
    // Both frames name the same place in the world, so the joint starts without error. With
    // unturned bodies at x = 0 and x = 2 and the anchor at x = 1, frameA sits at 1 and frameB at
    // -1. Without b, frameB is in world space.
    const btTransform frameB = b ? b->Body()->getWorldTransform().inverse() * (poseA * frameA) : poseA * frameA;
    m_constraint = MakeConstraint(*a->Body(), b ? b->Body() : nullptr, frameA, frameB);
    m_bodyA = a;
    m_bodyB = b;
}

void Joint::Join(btDiscreteDynamicsWorld& world) {
    if (!m_constraint) return;
    const bool in = m_bodyA->m_inWorld && (!m_bodyB || m_bodyB->m_inWorld);
    if (in == m_joined) return;
    // Bullet's flag means the opposite: true turns collisions between the linked bodies off.
    if (in)
        world.addConstraint(m_constraint.get(), !m_enableCollision);
    else
        world.removeConstraint(m_constraint.get());
    m_joined = in;
}

void Joint::Unbuild(btDiscreteDynamicsWorld& world) {
    if (!m_constraint) return;
    // Bullet's world holds a bare pointer, so the constraint must leave it before being freed.
    if (m_joined) world.removeConstraint(m_constraint.get());
    m_joined = false;
    m_constraint.reset();
    m_bodyA = m_bodyB = nullptr;
}

void Joint::RefreshEnabled() {
    if (!m_constraint) return;
    const bool restA = m_bodyA->IsKinematic();
    // Without a second body the other end is the world, which counts as resting.
    const bool restB = !m_bodyB || m_bodyB->IsKinematic();
    m_constraint->setEnabled(!(restA && restB));
}

void Joint::RegisterType() {
    TypeRegistry::Instance()
        .Register<Joint>("Joint")
        .Field("m_connectedBody", &Joint::m_connectedBody)
        .Field("m_anchor", &Joint::m_anchor)
        .Field("m_axis", &Joint::m_axis)
        .Field("m_enableCollision", &Joint::m_enableCollision);
}
