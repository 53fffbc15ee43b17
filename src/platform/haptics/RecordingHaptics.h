#pragma once
#include <vector>

#include "platform/haptics/HapticsBackend.h"

// Keeps each impact with its game time (headless runs and tests).
class RecordingHaptics : public HapticsBackend {
public:
    struct Felt {
        HapticImpact strength;
        double time;
    };
    void Impact(HapticImpact strength) override;
    const std::vector<Felt>& Impacts() const { return m_impacts; }
    void ClearRecord() { m_impacts.clear(); }

private:
    std::vector<Felt> m_impacts;
};
