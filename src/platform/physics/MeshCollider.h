#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/MeshShapeCache.h"

// The mesh of the node's MeshFilter: its convex hull, or its triangles (for
// terrain). Triangles need a static collider; on a rigid body, or with
// `m_convex`, the hull is used. Without a mesh the collider stays out of the world.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(const MeshCollider& other);  // the settings, not the shape data

    bool Convex() const { return m_convex; }
    void SetConvex(bool convex);

    static void RegisterType();
    // Why a static collider's triangles could hold nothing (one of them has no
    // area), or "": a scene with such a ground does not load.
    static std::string Unusable(const MeshCollider& c);
    // The triangle trees that the static mesh colliders under `root` will
    // stand on, hidden ones too (made now where no live collider holds one),
    // once each: kept by the caller, a tree outlives the colliders of one
    // stage for the next one that shares its mesh.
    static void TreesUnder(const Node& root, std::vector<std::shared_ptr<MeshShapeCache::Triangles>>& out);

protected:
    std::unique_ptr<btCollisionShape> MakeShape() override;
    void ApplyScale(btCollisionShape& shape, const glm::vec3& scale) override;
    bool ShapeFollowsBody() const override { return !m_convex; }

private:
    bool m_convex = false;
    std::shared_ptr<const MeshShapeCache::Hull> m_hull;
    std::shared_ptr<MeshShapeCache::Triangles> m_triangles;
};
