#pragma once
#include <cstddef>

class Node;

// A stage's scenery is dozens of the same few models standing still, and
// each drawn mesh is a draw call. When a stage is built, its plain meshes
// are merged into one mesh per look, ordered along the course so that the
// renderer's runs of triangles still fall out of view as a whole.
//
// A mesh is plain when its node carries a MeshFilter and an enabled
// MeshRenderer and nothing else, has no children, and no node between it and
// the root carries a component: nothing can move, hide or recolour it at run
// time. Its look is the renderer's material (opaque, the "lit" shader), fog
// and sides; looks that differ stay apart.
class MeshMerge {
public:
    static constexpr size_t Fewest = 2;  // a look with fewer meshes is left as it is

    // On a built tree not yet in play: the merged meshes are new children of
    // the root (at its origin); the plain ones keep their nodes, their
    // renderers turned off. Returns how many meshes were merged.
    static size_t MergePlain(Node& root);
};
