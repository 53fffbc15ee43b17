#pragma once
#include "effects/Effect.h"

// Turns the target's local z (roll) Euler angle from one value to another, in degrees.
class FxRotateZ : public Effect {
public:
    FxRotateZ(float from, float to, float fxTime, bool _next = false);
    void Update() override;

private:
    float _from;
    float _to;
};
