#pragma once
#include <cstdint>

#include "effects/Effect.h"

// Counts a number shown in the target's text label; always runs alongside
// whatever follows it.
class FxScore : public Effect {
public:
    FxScore(int32_t from, int32_t to, float time);
    void Update() override;

private:
    int32_t _from;
    int32_t _to;
};
