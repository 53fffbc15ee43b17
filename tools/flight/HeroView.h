#pragma once
#include <glm/glm.hpp>

// What a player sees of the hero in one physics step.
struct HeroView {
    double time = 0.0;        // game time
    double sinceJump = 0.0;   // since the first press
    glm::vec3 pos{0.0f};
    glm::vec3 vel{0.0f};
    float heightOverGround = 1e9f;  // straight down to the ground; huge when none
    bool started = false;     // the first press has happened
    bool flying = false;      // past the jump's wind-up, neither finished nor ended
    bool diving = false;      // the dive latch: the hero is nose-diving
    bool parachute = false;   // steering the parachute down
    bool ended = false;
};
