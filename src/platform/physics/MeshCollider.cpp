/*
 * Gives a mesh collider its shape from data shared per mesh, and checks whether a static mesh
 * could hold anything. MakeShape chooses between the triangle tree and the convex hull and holds
 * the chosen data, because the shape points into it. TreesUnder and Unusable work from the node
 * hierarchy through UsesTriangles, so they can answer before a shape has been made.
 */
#include "platform/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <string>

#include "platform/physics/BulletMath.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

MeshCollider::MeshCollider(const MeshCollider& other) : Collider(other), m_convex(other.m_convex) {}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape() {
    // At most one of the two is held afterwards; with no usable mesh both stay empty and the
    // collider gets no shape.
    m_hull.reset();
    m_triangles.reset();
    const MeshFilter* filter = GetNode()->GetComponent<MeshFilter>();
    if (!filter) return nullptr;
    if (!m_convex && !AttachedRigidBody()) {
        m_triangles = MeshShapeCache::TrianglesOf(filter->Handle());
        if (!m_triangles) return nullptr;
        // The wrapper carries this collider's scale. Scaling the shared tree itself would resize
        // every collider that stands on it.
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
    // Keeps each factor above zero, so the shape neither collapses nor mirrors: (2, 0, -1) becomes
    // (2, 0.0001, 0.0001).
    shape.setLocalScaling(ToBullet(glm::max(scale, glm::vec3(1e-4f))));
}

namespace {

// Only a static collider uses the triangles themselves; a body takes their hull.
bool UsesTriangles(const MeshCollider& c) {
    if (c.Convex()) return false;
    // A body on the node itself or on any ancestor rules the triangles out.
    for (const Node* n = c.GetNode(); n; n = n->Parent())
        if (n->GetComponent<RigidBody>()) return false;
    return true;
}

}  // namespace

void MeshCollider::TreesUnder(const Node& root, std::vector<std::shared_ptr<MeshShapeCache::Triangles>>& out) {
    std::vector<MeshCollider*> colliders;
    root.GetComponentsInChildren<MeshCollider>(colliders, true);
    for (const MeshCollider* c : colliders) {
        const MeshFilter* filter = c->GetNode()->GetComponent<MeshFilter>();
        if (!filter || !UsesTriangles(*c)) continue;
        const MeshData* mesh = filter->Mesh();
        // Compares meshes before asking the cache, so a tree the caller already had in the list is
        // not added again.
        if (std::any_of(out.begin(), out.end(), [&](const auto& tree) { return tree->mesh.get() == mesh; })) continue;
        if (auto tree = MeshShapeCache::TrianglesOf(filter->Handle())) out.push_back(std::move(tree));
    }
}

// An empty answer means no objection. Colliders that use the hull, or have no mesh yet, pass
// without a look at their triangles.
std::string MeshCollider::Unusable(const MeshCollider& c) {
    if (!UsesTriangles(c)) return {};
    const MeshFilter* filter = c.GetNode()->GetComponent<MeshFilter>();
    const MeshData* mesh = filter ? filter->Mesh() : nullptr;
    if (!mesh) return {};
    const auto& p = mesh->positions;
    const size_t triangles = mesh->indices.size() / 3;
    // The mesh builder leaves out triangles without area: a ground of nothing but those has none.
    if (triangles == 0) return "its mesh has no triangles: nothing could stand on it";
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* i = &mesh->indices[3 * t];
        // Must come before the points are read below, since a bad index would reach past the
        // array.
        if (i[0] >= p.size() || i[1] >= p.size() || i[2] >= p.size()) return "its mesh has a triangle past its points";
        // In doubles: the sides of a huge triangle overflow a float when squared.
        const glm::dvec3 a(p[i[0]]), b(p[i[1]]), d(p[i[2]]);
        const double twiceArea = glm::length(glm::cross(b - a, d - a));
        const double longest = std::max({glm::length(b - a), glm::length(d - b), glm::length(a - d)});
        // Flat to a millionth of its longest side: the physics finds no surface
        // there, and what lands on it falls through.
        if (!(twiceArea > 1e-6 * longest * longest))
            return "its mesh's triangle " + std::to_string(t) + " of " + std::to_string(triangles) +
                   " has no area (or next to none for its size): nothing could stand on it";
    }
    return {};
}

void MeshCollider::RegisterType() {
    TypeRegistry::Instance()
        .Register<MeshCollider, Collider>("MeshCollider")
        .Field("m_convex", &MeshCollider::m_convex)
        .Check(&MeshCollider::Unusable);
}

void MeshCollider::SetConvex(bool convex) {
    // Setting the same value again does not trigger a rebuild of the shape.
    if (m_convex == convex) return;
    m_convex = convex;
    ShapeChanged();
}
