/*
 * Makes a Bullet capsule along the chosen axis and scales it with one factor across and another
 * along, so the cross-section stays round. Both methods go through Axis(), which keeps them on the
 * same axis.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "platform/scene/TypeBuilder.h"

int CapsuleCollider::Axis() const { return std::clamp(m_direction, 0, 2); }

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape() {
    const float radius = std::max(std::abs(m_radius), 1e-3f);
    // Bullet wants the length between the caps: height 2 and radius 0.5 give 1. A height under
    // twice the radius leaves a sphere.
    const float straight = std::max(std::abs(m_height) - 2.0f * radius, 0.0f);
    switch (Axis()) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, straight);
        default: return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

void CapsuleCollider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) {
    const int axis = Axis();
    // Along y, a scale of (2, 3, 1) becomes (2, 3, 2).
    const float across = std::max({scale[(axis + 1) % 3], scale[(axis + 2) % 3], 1e-4f});
    btVector3 scaling(across, across, across);
    scaling[axis] = std::max(scale[axis], 1e-4f);
    shape.setLocalScaling(scaling);
}

void CapsuleCollider::RegisterType() {
    TypeRegistry::Instance()
        .Register<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("m_center", &CapsuleCollider::m_center)
        .Field("m_radius", &CapsuleCollider::m_radius)
        .Field("m_height", &CapsuleCollider::m_height)
        .Enum("m_direction", &CapsuleCollider::m_direction, {{"X", 0}, {"Y", 1}, {"Z", 2}});
}
