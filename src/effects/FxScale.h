#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// Scales the target's local scale between two values.
class FxScale : public Effect {
public:
    // Uniform scales (s, s, s).
    FxScale(float fromScale, float toScale, float fxTime, bool _next = false);
    FxScale(const glm::vec3& fromScale, const glm::vec3& toScale, float fxTime, bool _next = false);
    void Update() override;

private:
    glm::vec3 _from;
    glm::vec3 _to;
};
