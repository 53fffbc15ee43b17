/*
 * Sorts a mesh's triangles into the cells of a flat grid by their centres, and returns the new
 * triangle order with one run and box for each cell that holds something. The grid is sized from
 * the spread of the centres, then a counting sort places the triangles, and the runs are cut from
 * the cells' start offsets. Runs therefore come out in cell order, row after row.
 */
#include "platform/render/TriangleTiles.h"

#include <algorithm>
#include <cmath>

// Each index must be below positions.size(). One or two indices left over after the last full
// triangle are ignored.
TriangleTiles::Layout TriangleTiles::Arrange(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices,
                                             uint32_t perTile) {
    Layout layout;
    const uint32_t triangles = static_cast<uint32_t>(indices.size() / 3);
    if (triangles == 0) return layout;
    std::vector<glm::vec3> centres(triangles);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (uint32_t t = 0; t < triangles; ++t) {
        const glm::vec3 c = (positions[indices[3 * t]] + positions[indices[3 * t + 1]] + positions[indices[3 * t + 2]]) / 3.0f;
        centres[t] = c;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // The longest side runs the rows, the next one the tiles within a row.
    const glm::vec3 size = hi - lo;
    int along = 0;
    for (int a = 1; a < 3; ++a)
        if (size[a] > size[along]) along = a;
    int across = along == 0 ? 1 : 0;
    for (int a = 0; a < 3; ++a)
        if (a != along && size[a] > size[across]) across = a;
    const double tiles = std::ceil(static_cast<double>(triangles) / std::max<uint32_t>(perTile, 1));
    const double ratio = size[along] > 0.0f ? static_cast<double>(size[across]) / size[along] : 1.0;
    // Keeps the cells roughly square. With 1000 triangles, 100 per tile and sides of 50 by 20: 10
    // tiles, ratio 0.4, sqrt(4) = 2 columns, then 5 rows.
    const int columns = std::clamp(static_cast<int>(std::lround(std::sqrt(tiles * ratio))), 1, 1 << 12);
    const int rows = std::clamp(static_cast<int>(std::ceil(tiles / columns)), 1, 1 << 12);
    auto cell = [](float v, float from, float extent, int count) {
        // A side without extent puts everything in cell 0 and avoids dividing by zero.
        if (extent <= 0.0f) return 0;
        // The farthest centre computes to `count` itself, so the clamp pulls it back into the last
        // cell.
        return std::clamp(static_cast<int>((v - from) / extent * static_cast<float>(count)), 0, count - 1);
    };
    std::vector<uint32_t> tileOf(triangles), start(static_cast<size_t>(rows * columns) + 1, 0);
    for (uint32_t t = 0; t < triangles; ++t) {
        const int row = cell(centres[t][along], lo[along], size[along], rows);
        const int column = cell(centres[t][across], lo[across], size[across], columns);
        tileOf[t] = static_cast<uint32_t>(row * columns + column);
        // Counted one slot ahead, so the running sum makes start[k] the tile's first place and
        // start[k + 1] its end: counts 2, 0, 3 become 0, 2, 2, 5.
        ++start[tileOf[t] + 1];
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    // A counting sort: stable, so a tile's triangles stay in the mesh's order.
    layout.order.resize(triangles);
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (uint32_t t = 0; t < triangles; ++t) layout.order[next[tileOf[t]]++] = t;
    for (size_t k = 0; k + 1 < start.size(); ++k) {
        if (start[k] == start[k + 1]) continue;
        Run run{start[k], start[k + 1] - start[k], glm::vec3(1e30f), glm::vec3(-1e30f)};
        for (uint32_t i = run.first; i < run.first + run.count; ++i)
            for (int c = 0; c < 3; ++c) {
                // The box takes the corners, not the centres, as triangles can reach beyond their
                // cell.
                const glm::vec3& p = positions[indices[3 * static_cast<size_t>(layout.order[i]) + static_cast<size_t>(c)]];
                run.min = glm::min(run.min, p);
                run.max = glm::max(run.max, p);
            }
        layout.runs.push_back(run);
    }
    return layout;
}
