#pragma once
#include <glm/glm.hpp>

// A vertex of the blended effects (particles, trails, speed lines): the
// texture coordinate shapes a soft disc or streak; (0.5, 0.5) everywhere is solid.
struct FxVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};
