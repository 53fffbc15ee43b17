/*
 * Fits an axis-aligned box round a mesh's points; it must be run again after the positions change.
 */
#include "platform/render/MeshData.h"

#include <algorithm>

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real point keeps the origin out of the box unless the mesh reaches it.
    boundsMin = boundsMax = positions.front();
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}
