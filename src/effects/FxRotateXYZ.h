#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// Turns the target's local rotation between two sets of Euler angles, in degrees.
class FxRotateXYZ : public Effect {
public:
    FxRotateXYZ(const glm::vec3& from, const glm::vec3& to, float fxTime, bool _next = false);
    void Update() override;

private:
    glm::vec3 _from;
    glm::vec3 _to;
};
