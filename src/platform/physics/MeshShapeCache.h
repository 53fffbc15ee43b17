#pragma once
#include <memory>
#include <vector>

#include <LinearMath/btVector3.h>

#include "platform/render/MeshData.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

// Collision data made once per mesh and shared by every collider on it
// (prefab copies share their meshes): the corners of its convex hull, and a
// triangle tree for static mesh colliders. An entry lives while a collider
// holds it, and holds its mesh.
class MeshShapeCache {
public:
    struct Hull {
        MeshHandle mesh;
        std::vector<btVector3> points;  // shrunk by Bullet's margin, which pads them out again
    };
    struct Triangles {
        Triangles();
        ~Triangles();
        MeshHandle mesh;  // the tree reads its points and indices where they are
        std::unique_ptr<btTriangleIndexVertexArray> arrays;
        std::unique_ptr<btBvhTriangleMeshShape> shape;
    };

    // nullptr for a mesh with too few points or no triangles.
    static std::shared_ptr<const Hull> HullOf(const MeshHandle& mesh);
    static std::shared_ptr<Triangles> TrianglesOf(const MeshHandle& mesh);
    // The triangle tree of a mesh made anew, kept by nobody: touches nothing
    // shared, so any thread may make it. Share then lets TrianglesOf hand it
    // out (on the main thread).
    static std::shared_ptr<Triangles> MakeTriangles(const MeshHandle& mesh);
    static void Share(const std::shared_ptr<Triangles>& entry);
};
