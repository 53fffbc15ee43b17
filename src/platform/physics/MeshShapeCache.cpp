#include "platform/physics/MeshShapeCache.h"

#include <unordered_map>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCollisionMargin.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

namespace {

template <class Entry>
std::shared_ptr<Entry> Find(std::unordered_map<const MeshData*, std::weak_ptr<Entry>>& map, const MeshData* mesh) {
    auto it = map.find(mesh);
    return it == map.end() ? nullptr : it->second.lock();
}

}  // namespace

MeshShapeCache::Triangles::Triangles() = default;
MeshShapeCache::Triangles::~Triangles() = default;

std::shared_ptr<const MeshShapeCache::Hull> MeshShapeCache::HullOf(const MeshHandle& mesh) {
    static std::unordered_map<const MeshData*, std::weak_ptr<const Hull>> hulls;
    if (!mesh || mesh->positions.size() < 4) return nullptr;
    if (auto found = Find(hulls, mesh.get())) return found;
    btConvexHullComputer computer;
    const float* coords = &mesh->positions[0].x;
    computer.compute(coords, sizeof(glm::vec3), static_cast<int>(mesh->positions.size()), CONVEX_DISTANCE_MARGIN,
                     btScalar(0.25));
    if (computer.vertices.size() < 4) return nullptr;
    auto hull = std::make_shared<Hull>();
    hull->mesh = mesh;
    hull->points.assign(&computer.vertices[0], &computer.vertices[0] + computer.vertices.size());
    hulls[mesh.get()] = hull;
    return hull;
}

std::shared_ptr<MeshShapeCache::Triangles> MeshShapeCache::TrianglesOf(const MeshHandle& mesh) {
    static std::unordered_map<const MeshData*, std::weak_ptr<Triangles>> meshes;
    if (!mesh || mesh->indices.size() < 3 || mesh->positions.empty()) return nullptr;
    if (auto found = Find(meshes, mesh.get())) return found;
    for (uint32_t index : mesh->indices)
        if (index >= mesh->positions.size()) return nullptr;
    auto entry = std::make_shared<Triangles>();
    entry->mesh = mesh;
    const size_t triangles = mesh->indices.size() / 3;
    entry->indices.assign(mesh->indices.begin(), mesh->indices.begin() + static_cast<long>(triangles * 3));
    entry->vertices.reserve(mesh->positions.size() * 3);
    for (const glm::vec3& p : mesh->positions) entry->vertices.insert(entry->vertices.end(), {p.x, p.y, p.z});
    entry->arrays = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(triangles), entry->indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(mesh->positions.size()), entry->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
    entry->shape = std::make_unique<btBvhTriangleMeshShape>(entry->arrays.get(), true);
    meshes[mesh.get()] = entry;
    return entry;
}
