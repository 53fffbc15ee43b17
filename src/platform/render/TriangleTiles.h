#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

// A large mesh (a terrain strip, a stage's merged scenery) goes to the GPU
// with its triangles grouped into tiles of nearby ones, each with its box, so
// the renderer can leave out the tiles outside the view or past the fog. The
// tiles lie on a grid over the mesh's two longest sides, in rows across the
// longest: a view along it sees a run of whole rows, which draw as one range.
class TriangleTiles {
public:
    struct Run {
        uint32_t first = 0, count = 0;  // in triangles of the new order
        glm::vec3 min{0.0f}, max{0.0f};  // the box of its corners
    };
    struct Layout {
        std::vector<uint32_t> order;  // the mesh's triangles (by number) in drawing order
        std::vector<Run> runs;        // consecutive, covering the order
    };

    // Tiles of about `perTile` triangles; a triangle belongs to the tile of
    // its centre. Triangles of one tile keep their order.
    static Layout Arrange(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
                          uint32_t perTile);
};
