/*
 * Makes the Bullet box from the settings and puts the node's scale on it later, refitting the
 * margin both times. The setters only store a value and mark the shape as changed; the base class
 * then has it made again.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCollisionMargin.h>

#include "platform/physics/BulletMath.h"
#include "platform/scene/TypeBuilder.h"

namespace {

// Bullet keeps the margin inside the box; thin boxes need a thinner one.
void FitMargin(btBoxShape& box) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    // Half extents of (1, 0.02, 1) give a margin of 0.005.
    box.setMargin(std::min(btScalar(CONVEX_DISTANCE_MARGIN), btScalar(0.25) * half[half.minAxis()]));
}

}  // namespace

void BoxCollider::SetCenter(const glm::vec3& center) {
    m_center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_size = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape() {
    // A negative size counts as positive, and a flat side keeps a half extent of 0.001.
    const glm::vec3 half = glm::max(glm::abs(m_size) * 0.5f, glm::vec3(1e-3f));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    FitMargin(*box);
    return box;
}

void BoxCollider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) {
    auto& box = static_cast<btBoxShape&>(shape);
    box.setLocalScaling(ToBullet(glm::max(scale, glm::vec3(1e-4f))));
    FitMargin(box);
}

void BoxCollider::RegisterType() {
    TypeRegistry::Instance()
        .Register<BoxCollider, Collider>("BoxCollider")
        .Field("m_center", &BoxCollider::m_center)
        .Field("m_size", &BoxCollider::m_size);
}
