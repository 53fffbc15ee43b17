#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

// RGBA, each 0..1.
using Color = glm::vec4;

// A colour along 0..1, between keys; outside the keys the end colours hold.
struct Gradient {
    struct Key {
        float t = 0.0f;
        Color color{1.0f};
    };
    std::vector<Key> keys;

    Color Evaluate(float t) const;
};
