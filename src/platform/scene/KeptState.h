#pragma once
#include <nlohmann/json_fwd.hpp>

// A component whose state must outlive the objects it sits on when they are
// let go and built again from their file (a stage out of play): it hands
// over what a new copy lacks, and takes it back before the copy first wakes.
// What a disable and enable would reset anyway need not be kept.
class KeptState {
public:
    virtual ~KeptState() = default;
    virtual void KeepState(nlohmann::json& out) const = 0;
    virtual void RestoreState(const nlohmann::json& in) = 0;
};
