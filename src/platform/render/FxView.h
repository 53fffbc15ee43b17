#pragma once
#include <glm/glm.hpp>

// What an effect needs of the view to face it.
struct FxView {
    glm::vec3 position{0.0f};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 forward{0, 0, 1};
};
