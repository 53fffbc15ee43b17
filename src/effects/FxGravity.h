#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// A 2-second fall from an initial per-frame velocity, ignoring the progress curve.
class FxGravity : public Effect {
public:
    FxGravity();
    // The second vector is not used.
    FxGravity(const glm::vec3& velocity, const glm::vec3& vector3);
    void Update() override;

private:
    glm::vec3 mVelocity;
};
