#pragma once
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class Node;
struct MeshData;

// Rays against the meshes as they are drawn (their triangles, not the
// physics shapes): what a camera would see along a line. Each mesh gets a
// tree of boxes round its triangles once, in its own space; the drawn
// meshes and where they stand are gathered again before each look.
class SceneRays {
public:
    struct Hit {
        const Node* node = nullptr;
        float distance = std::numeric_limits<float>::infinity();
        bool back = false;  // the inside of a closed mesh: the ray started within it
    };

    SceneRays();
    ~SceneRays();
    // Every mesh drawn now, leaving out the UI's, the debris and those under the nodes of `skip`.
    void Gather(const std::vector<const Node*>& skip);
    Hit Cast(const glm::vec3& from, const glm::vec3& dir, float maxDistance) const;

private:
    struct Tree;
    struct Item {
        const Node* node;
        const Tree* tree;
        glm::mat4 toMesh;
        glm::vec3 min, max;  // in the world
        bool twoSided;
    };
    const Tree& TreeOf(const std::shared_ptr<const MeshData>& mesh);

    // By mesh, each held so that no later mesh takes its place in memory
    // (a stage built again makes its ground anew).
    struct Cached {
        std::shared_ptr<const MeshData> mesh;
        std::unique_ptr<Tree> tree;
    };
    std::map<const MeshData*, Cached> m_trees;
    std::vector<Item> m_items;
};
