#pragma once
#include <string>
#include <vector>

#include "game/Replay.h"

// The carried states (CarriedState) of the stage being played, in the order
// its nodes come, as a replay keeps them.
class CarriedStates {
public:
    static std::vector<Replay::Carried> Save();
    // Puts them back; empty when done, else what does not fit this stage
    // (then some may have been put back and the replay cannot play).
    static std::string Restore(const std::vector<Replay::Carried>& states);
};
