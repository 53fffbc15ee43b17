#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/physics/BulletMath.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

MeshCollider::MeshCollider(const MeshCollider& other) : Collider(other), m_convex(other.m_convex) {}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape() {
    m_hull.reset();
    m_triangles.reset();
    const MeshFilter* filter = GetNode()->GetComponent<MeshFilter>();
    if (!filter) return nullptr;
    if (!m_convex && !AttachedRigidBody()) {
        m_triangles = MeshShapeCache::TrianglesOf(filter->Handle());
        if (!m_triangles) return nullptr;
        return std::make_unique<btScaledBvhTriangleMeshShape>(m_triangles->shape.get(), btVector3(1, 1, 1));
    }
    m_hull = MeshShapeCache::HullOf(filter->Handle());
    if (!m_hull) return nullptr;
    // The shape only reads the shared points.
    auto* points = const_cast<btVector3*>(m_hull->points.data());
    return std::make_unique<btConvexPointCloudShape>(points, static_cast<int>(m_hull->points.size()),
                                                     btVector3(1, 1, 1));
}

void MeshCollider::ApplyScale(btCollisionShape& shape, const glm::vec3& scale) {
    shape.setLocalScaling(ToBullet(glm::max(scale, glm::vec3(1e-4f))));
}

void MeshCollider::RegisterType() {
    TypeRegistry::Instance()
        .Register<MeshCollider, Collider>("MeshCollider")
        .Field("m_convex", &MeshCollider::m_convex);
}

void MeshCollider::SetConvex(bool convex) {
    if (m_convex == convex) return;
    m_convex = convex;
    ShapeChanged();
}
