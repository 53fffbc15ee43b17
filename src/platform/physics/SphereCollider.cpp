/*
 * Supplies the Bullet sphere for a ball-shaped collider, and reports edits of centre or radius
 * through ShapeChanged. The radius goes into the shape and the node's scale is applied on top of
 * it.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "platform/scene/TypeBuilder.h"

void SphereCollider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape() {
    return std::make_unique<btSphereShape>(std::max(std::abs(m_radius), 1e-3f));
}

void SphereCollider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) {
    // A sphere scales evenly: radius 0.5 at scale (1, 3, 2) becomes 1.5.
    const float s = std::max({scale.x, scale.y, scale.z, 1e-4f});
    shape.setLocalScaling(btVector3(s, s, s));
}

void SphereCollider::RegisterType() {
    TypeRegistry::Instance()
        .Register<SphereCollider, Collider>("SphereCollider")
        .Field("m_center", &SphereCollider::m_center)
        .Field("m_radius", &SphereCollider::m_radius);
}
