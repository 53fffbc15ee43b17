/*
 * Computes the rock's corners and each piece's start, velocity and spin by fixed formulas, with no
 * randomness or stored state, so the same index gives the same throw in either world.
 */
#include "DebrisLayout.h"

#include <cmath>

std::vector<glm::vec3> DebrisLayout::RockPoints() {
    // An icosahedron, pulled out of shape.
    const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> points;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-g, g}) {
            points.push_back({0.0f, a, b});
            points.push_back({a, b, 0.0f});
            points.push_back({b, 0.0f, a});
        }
    for (size_t i = 0; i < points.size(); ++i) points[i] *= 0.3f * (1.0f + 0.15f * static_cast<float>(i % 4));
    return points;
}

glm::vec3 DebrisLayout::DebrisStart(int i) {
    // Six across, five deep, in two layers: piece 37 gets column 1, layer 1, row 1 and starts at
    // (-2.25, 3, 51.5).
    return {static_cast<float>(i % 6) * 1.5f - 3.75f, 1.5f + static_cast<float>(i / 30) * 1.5f,
            50.0f + static_cast<float>((i / 6) % 5) * 1.5f};
}

glm::vec3 DebrisLayout::DebrisVelocity(int i) {
    return {static_cast<float>(i % 5) - 2.0f, 4.0f + static_cast<float>(i % 3), static_cast<float>(i % 7) - 3.0f};
}

glm::vec3 DebrisLayout::DebrisSpin(int i) {
    return {static_cast<float>(i % 4), static_cast<float>(i % 3) - 1.0f, 2.0f};
}
