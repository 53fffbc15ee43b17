#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// Moves the target's rigid body to a world point with the physics engine's
// kinematic move. Without a body the node's world position is set.
class FxMoveRigidTo : public Effect {
public:
    FxMoveRigidTo(const glm::vec3& pos, float fxTime, bool _next = false);
    void Update() override;

    const glm::vec3& endPos() const { return toPos; }
    const glm::vec3& startPos() const { return fromPos; }

private:
    bool first = true;
    glm::vec3 toPos;
    glm::vec3 fromPos{0.0f};
};
