/*
 * Checks how a mesh's triangles are grouped into tiles: a permutation of triangle numbers plus
 * runs that cut it into boxed pieces. Grid supplies flat ground of known size, so the expected
 * tile count, box size and row direction can be worked out by hand. The tests cover that no
 * triangle is lost or doubled, that tiles are compact and follow each other in rows, and what
 * happens with coinciding or absent triangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/TriangleTiles.h"

namespace {

// A flat grid in xz written row by row along z, as a terrain strip is: two triangles a cell.
struct Grid {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    Grid(int cellsX, int cellsZ, float cell) {
        for (int z = 0; z <= cellsZ; ++z)
            for (int x = 0; x <= cellsX; ++x) positions.push_back({x * cell, 0.0f, z * cell});
        // A row holds one vertex more than it has cells, so with 34 cells the vertex at (0, 1) is
        // number 35.
        auto at = [&](int x, int z) { return static_cast<uint32_t>(z * (cellsX + 1) + x); };
        for (int z = 0; z < cellsZ; ++z)
            for (int x = 0; x < cellsX; ++x)
                for (uint32_t i : {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)})
                    indices.push_back(i);
    }
};

}  // namespace

TEST(TriangleTiles, EveryTriangleLandsOnceInACompactTileInTheMeshsOrder) {
    const Grid grid(34, 158, 5.0f);  // about the first stage's ground: 10 744 triangles
    const uint32_t triangles = static_cast<uint32_t>(grid.indices.size() / 3);
    for (uint32_t perTile : {64u, 256u, 1024u}) {
        SCOPED_TRACE(perTile);
        const TriangleTiles::Layout layout = TriangleTiles::Arrange(grid.positions, grid.indices, perTile);
        // Sorted in a copy, because the order itself is still needed for the checks on the runs
        // below.
        std::vector<uint32_t> sorted = layout.order;
        std::sort(sorted.begin(), sorted.end());
        for (uint32_t t = 0; t < triangles; ++t) ASSERT_EQ(sorted[t], t) << "each triangle once";
        uint32_t next = 0;
        for (const TriangleTiles::Run& run : layout.runs) {
            // With the sum checked after the loop, this proves the runs cover the order without a
            // gap or an overlap.
            ASSERT_EQ(run.first, next) << "runs follow each other";
            next += run.count;
            for (uint32_t i = run.first; i < run.first + run.count; ++i) {
                if (i > run.first) {
                    EXPECT_LT(layout.order[i - 1], layout.order[i]) << "a tile keeps the mesh's order";
                }
                for (int c = 0; c < 3; ++c) {
                    // The order holds triangle numbers, not indices: triangle 7 has its corners at
                    // indices 21, 22 and 23.
                    const glm::vec3& p = grid.positions[grid.indices[3 * layout.order[i] + static_cast<uint32_t>(c)]];
                    // The box must hold whole triangles, corners included, not just their centres.
                    // Points on its faces count as inside, which matters here as the flat grid
                    // gives boxes with no height.
                    ASSERT_TRUE(glm::all(glm::greaterThanEqual(p, run.min)) && glm::all(glm::lessThanEqual(p, run.max)));
                }
            }
            // About perTile triangles of 12.5 square units each, in a box about as long as wide (not a strip).
            const glm::vec3 size = run.max - run.min;
            // For 64 triangles the limit is 2 * sqrt(1600) = 80 units, while 32 cells in a single
            // row would be 160 long.
            EXPECT_LT(std::max(size.x, size.z), 2.0f * std::sqrt(25.0f * static_cast<float>(perTile))) << "a tile is compact";
        }
        EXPECT_EQ(next, triangles);
        // A fifth either way is allowed: 10744 / 64 is about 168 tiles, give or take 34.
        EXPECT_NEAR(static_cast<double>(layout.runs.size()), static_cast<double>(triangles) / perTile,
                    0.2 * static_cast<double>(triangles) / perTile);
    }
}

TEST(TriangleTiles, TilesRunInRowsAcrossTheLongestSide) {
    // 1600 triangles at 40 a tile make about 40 tiles, enough for several rows along z, the longer
    // side.
    const Grid grid(10, 80, 1.0f);
    const TriangleTiles::Layout layout = TriangleTiles::Arrange(grid.positions, grid.indices, 40);
    ASSERT_GT(layout.runs.size(), 4u);
    for (size_t k = 1; k < layout.runs.size(); ++k) {
        const TriangleTiles::Run& a = layout.runs[k - 1];
        const TriangleTiles::Run& b = layout.runs[k];
        // Within a row the next tile is beside the last; a new row starts farther along z.
        if (b.min.x > a.min.x) {
            EXPECT_FLOAT_EQ(b.min.z, a.min.z);
        } else {
            EXPECT_GT(b.min.z, a.min.z);
        }
    }
}

TEST(TriangleTiles, DegenerateMeshesMakeOneTileOrNone) {
    const std::vector<glm::vec3> point(3, glm::vec3(2.0f, 1.0f, 0.0f));
    const std::vector<uint32_t> twice = {0, 1, 2, 2, 1, 0};
    // One triangle a tile is asked for, but equal centres leave nothing to split by.
    const TriangleTiles::Layout same = TriangleTiles::Arrange(point, twice, 1);
    ASSERT_EQ(same.runs.size(), 1u) << "triangles with one centre share a tile";
    EXPECT_EQ(same.runs[0].count, 2u);
    EXPECT_EQ(same.order, (std::vector<uint32_t>{0, 1}));
    EXPECT_TRUE(TriangleTiles::Arrange(point, {}, 64).runs.empty());
}
