#pragma once
#include <glm/glm.hpp>

// What the game controller needs of the player character (the hero layer
// implements it).
class PlayerHero {
public:
    virtual ~PlayerHero() = default;
    virtual void Reset(const glm::vec3& resetPos, const glm::vec3& finihsPos) = 0;
    virtual void onClick(bool pressed) = 0;
    // Where the hero is and how fast its body moves, for what it hits.
    virtual glm::vec3 HeroPosition() const = 0;
    virtual glm::vec3 BodyVelocity() const = 0;
};
