#pragma once
#include <glm/gtc/quaternion.hpp>

#include "effects/Effect.h"

// Turns the target's local rotation between two rotations (normalised linear).
class FxRotateQ : public Effect {
public:
    FxRotateQ(const glm::quat& from, const glm::quat& to, float fxTime, bool _next = false);
    void Update() override;

private:
    glm::quat _from;
    glm::quat _to;
};
