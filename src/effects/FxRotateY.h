#pragma once
#include "effects/Effect.h"

// Turns the target's yaw from one angle to another, in degrees, keeping the
// other two Euler angles, in local or world space.
class FxRotateY : public Effect {
public:
    FxRotateY(float from, float to, bool localPos, float fxTime, bool _next = false);
    void Update() override;

private:
    float _from;
    float _to;
    bool _localPos;
};
