/*
 * Makes hulls and triangle trees from meshes and shares them through two maps keyed by mesh
 * address. The maps hold weak pointers, so the callers' shared pointers decide how long an entry
 * lives. HullOf and TrianglesOf look in their map first and build on a miss; MakeTriangles builds
 * without touching a map, and Share enters its result.
 */
#include "platform/physics/MeshShapeCache.h"

#include <unordered_map>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCollisionMargin.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

namespace {

// An expired entry locks to null and so counts as missing. A live entry holds its mesh, so the
// address used as its key cannot meanwhile pass to another mesh.
template <class Entry>
std::shared_ptr<Entry> Find(std::unordered_map<const MeshData*, std::weak_ptr<Entry>>& map, const MeshData* mesh) {
    auto it = map.find(mesh);
    return it == map.end() ? nullptr : it->second.lock();
}

}  // namespace

MeshShapeCache::Triangles::Triangles() = default;
// Defined here, where the Bullet types are complete, as unique_ptr needs to delete them. Members
// go in reverse order, so the shape dies before the arrays it reads.
MeshShapeCache::Triangles::~Triangles() = default;

std::shared_ptr<const MeshShapeCache::Hull> MeshShapeCache::HullOf(const MeshHandle& mesh) {
    static std::unordered_map<const MeshData*, std::weak_ptr<const Hull>> hulls;
    // A solid hull needs at least four corners.
    if (!mesh || mesh->positions.size() < 4) return nullptr;
    if (auto found = Find(hulls, mesh.get())) return found;
    btConvexHullComputer computer;
    const float* coords = &mesh->positions[0].x;
    // The last argument caps the shrinking at a quarter of the hull's inner radius, so small
    // meshes keep their form: a radius of 0.1 allows at most 0.025.
    computer.compute(coords, sizeof(glm::vec3), static_cast<int>(mesh->positions.size()), CONVEX_DISTANCE_MARGIN,
                     btScalar(0.25));
    // Enough input points can still yield too few corners. Nothing is stored then, so the next
    // call computes again.
    if (computer.vertices.size() < 4) return nullptr;
    auto hull = std::make_shared<Hull>();
    hull->mesh = mesh;
    hull->points.assign(&computer.vertices[0], &computer.vertices[0] + computer.vertices.size());
    hulls[mesh.get()] = hull;
    return hull;
}

namespace {

std::unordered_map<const MeshData*, std::weak_ptr<MeshShapeCache::Triangles>>& TriangleMeshes() {
    static std::unordered_map<const MeshData*, std::weak_ptr<MeshShapeCache::Triangles>> meshes;
    return meshes;
}

}  // namespace

std::shared_ptr<MeshShapeCache::Triangles> MeshShapeCache::TrianglesOf(const MeshHandle& mesh) {
    if (!mesh) return nullptr;
    if (auto found = Find(TriangleMeshes(), mesh.get())) return found;
    auto entry = MakeTriangles(mesh);
    if (entry) Share(entry);
    return entry;
}

void MeshShapeCache::Share(const std::shared_ptr<Triangles>& entry) { TriangleMeshes()[entry->mesh.get()] = entry; }

std::shared_ptr<MeshShapeCache::Triangles> MeshShapeCache::MakeTriangles(const MeshHandle& mesh) {
    if (!mesh || mesh->indices.size() < 3 || mesh->positions.empty()) return nullptr;
    // One index past the points refuses the whole mesh, since Bullet would read through it
    // unchecked.
    for (uint32_t index : mesh->indices)
        if (index >= mesh->positions.size()) return nullptr;
    // With matching layouts Bullet can read the mesh's arrays in place, without a copy.
    static_assert(sizeof(btScalar) == sizeof(float) && sizeof(glm::vec3) == 3 * sizeof(float) &&
                  sizeof(uint32_t) == sizeof(int));
    auto entry = std::make_shared<Triangles>();
    entry->mesh = mesh;
    // Leftover indices are dropped: 7 indices make 2 triangles.
    const size_t triangles = mesh->indices.size() / 3;
    // Bullet only reads them, and every index is below the point count.
    auto* indices = reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data()));
    auto* points = const_cast<btScalar*>(&mesh->positions[0].x);
    entry->arrays = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(triangles), indices,
                                                                 3 * static_cast<int>(sizeof(int)),
                                                                 static_cast<int>(mesh->positions.size()), points,
                                                                 static_cast<int>(sizeof(glm::vec3)));
    // The tree is built in this constructor, so the main cost falls here; true asks for compressed
    // node boxes.
    entry->shape = std::make_unique<btBvhTriangleMeshShape>(entry->arrays.get(), true);
    return entry;
}
