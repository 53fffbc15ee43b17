#pragma once
#include "effects/Effect.h"

// Turns the target's local x (pitch) Euler angle from one value to another, in degrees.
class FxRotateX : public Effect {
public:
    FxRotateX(float from, float to, float fxTime, bool _next = false);
    void Update() override;

private:
    float _from;
    float _to;
};
