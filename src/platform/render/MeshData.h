#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

// Triangles with a colour per vertex; the renderer shades them flat.
struct MeshData {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;     // one per position, or empty for white
    std::vector<uint32_t> indices;     // three per triangle
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    void ComputeBounds();
};

using MeshHandle = std::shared_ptr<const MeshData>;
