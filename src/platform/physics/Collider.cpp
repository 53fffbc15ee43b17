/*
 * Owns a collider's Bullet object and shape and keeps them in step with the settings and the
 * node's scale. A change only marks the shape dirty and tells the world; Build later replaces it
 * through the subclass and applies the scale. FollowScale, SetPose and Pose rely on Build having
 * run first.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

Collider::Collider() = default;

// The shape, object, body and id start afresh, so a copy registers on its own when enabled.
Collider::Collider(const Collider& other)
    : Component(other),
      m_isTrigger(other.m_isTrigger),
      m_friction(other.m_friction),
      m_bounciness(other.m_bounciness) {}

Collider::~Collider() {
    if (m_id != 0)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (m_isTrigger == trigger) return;
    m_isTrigger = trigger;
    // The shape itself is the same, but the dirty mark makes the placement run again for this
    // collider.
    ShapeChanged();
}

void Collider::ShapeChanged() {
    m_shapeDirty = true;
    if (m_id != 0)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->ColliderChanged(*this);
}

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->RemoveCollider(*this);
}

bool Collider::Build() {
    // Without a shape, each call tries again.
    if (m_shape && !m_shapeDirty) return true;
    m_shapeDirty = false;
    std::unique_ptr<btCollisionShape> shape = MakeShape();
    if (!m_object) {
        m_object = std::make_unique<btCollisionObject>();
        m_object->setUserPointer(this);
        m_object->setUserIndex(PhysicsWorld::ColliderObject);
    }
    // The object takes the new shape first, because the next line frees the old one.
    m_object->setCollisionShape(shape.get());
    m_shape = std::move(shape);
    if (!m_shape) return false;
    m_object->setFriction(m_friction);
    m_object->setRestitution(m_bounciness);
    // Any nonzero node scale now counts as a change, so FollowScale applies it to the new shape.
    m_appliedScale = glm::vec3(0.0f);
    FollowScale();
    return true;
}

bool Collider::FollowScale() {
    const glm::vec3 scale = GetNode()->LossyScale();
    if (scale == m_appliedScale) return false;
    m_appliedScale = scale;
    // Mirroring is dropped: a scale of -2 acts as 2.
    ApplyScale(*m_shape, glm::abs(scale));
    return true;
}

btTransform Collider::NodeTransform() const {
    const Node& node = *GetNode();
    const glm::vec3 center = Center();
    const glm::vec3 origin = center == glm::vec3(0.0f) ? node.Position() : node.TransformPoint(center);
    return ToBullet(origin, node.Rotation());
}

void Collider::SetPose(const btTransform& pose) {
    m_object->setWorldTransform(pose);
    m_poseStale = false;
}

const btTransform& Collider::Pose() const { return m_object->getWorldTransform(); }

bool Collider::IsInWorld() const { return m_placed && (!m_body || m_body->Simulated()); }

bool Collider::WorldBounds(glm::vec3& min, glm::vec3& max) const {
    if (!m_placed || !m_shape || !m_object) return false;
    btVector3 lo, hi;
    // Uses the node's pose now, not the object's stored one.
    m_shape->getAabb(NodeTransform(), lo, hi);
    min = ToGlm(lo);
    max = ToGlm(hi);
    return true;
}

void Collider::RegisterType() {
    TypeRegistry::Instance()
        .Register<Collider>("Collider")
        .Field("m_isTrigger", &Collider::m_isTrigger)
        .Field("m_friction", &Collider::m_friction)
        .Field("m_bounciness", &Collider::m_bounciness);
}
