#pragma once
#include <glm/glm.hpp>

// What the game controller needs of the player character (the hero layer
// implements it).
class PlayerHero {
public:
    virtual ~PlayerHero() = default;
    virtual void Reset(const glm::vec3& resetPos, const glm::vec3& finihsPos) = 0;
    virtual void onClick(bool pressed) = 0;
};
