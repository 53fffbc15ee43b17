#pragma once
#include <glm/glm.hpp>

#include "effects/Effect.h"

// Scales the target from its local scale at the start to a value.
class FxScaleTo : public Effect {
public:
    FxScaleTo(const glm::vec3& toScale, float fxTime, bool _next = false);
    void Update() override;

private:
    bool _first = true;
    glm::vec3 _from{1.0f};
    glm::vec3 _to;
};
