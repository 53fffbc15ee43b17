#pragma once
#include "effects/Effect.h"

// At its end, switches the target on or off.
class FxTurnActive : public Effect {
public:
    FxTurnActive(bool activate, float fxTime, bool _next = false);
    void Update() override;

private:
    bool _activate;
};
