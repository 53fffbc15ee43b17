#pragma once
#include <glm/glm.hpp>

// A vertex of the blended effects (particles, trails, speed lines): the
// texture coordinate shapes a soft disc or streak; (0.5, 0.5) everywhere is solid.
struct FxVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// What an effect needs of the view to face it.
struct FxView {
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
};
