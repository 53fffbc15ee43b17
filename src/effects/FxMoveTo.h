#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// Moves the target from where it stands when the effect starts to a point,
// in local or world coordinates.
class FxMoveTo : public Effect {
public:
    FxMoveTo(const glm::vec3& pos, bool localPos, float fxTime, bool _next = false);
    void Update() override;

    const glm::vec3& endPos() const { return toPos; }
    const glm::vec3& startPos() const { return fromPos; }

private:
    bool first = true;
    bool local;
    glm::vec3 toPos;
    glm::vec3 fromPos{0.0f};
};
