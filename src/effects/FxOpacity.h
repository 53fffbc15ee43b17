#pragma once
#include "effects/Effect.h"

// Fades the alpha of the target's UI graphic between two values.
class FxOpacity : public Effect {
public:
    FxOpacity(float a, float b, float fxTime, bool _next = false);
    void onStart() override;
    void Update() override;
    // Keeps the graphic's r, g, b; nothing without a UI graphic.
    void SetOpacity(float f);

private:
    float alphaFrom;
    float alphaTo;
};
