#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// Moves the target's local position by an offset from where it stood at the start.
class FxMove : public Effect {
public:
    FxMove(const glm::vec3& _offset, float fxTime, bool _next = false);
    void Update() override;

private:
    bool first = true;
    glm::vec3 fromPos{0.0f};
    glm::vec3 offset;
};
