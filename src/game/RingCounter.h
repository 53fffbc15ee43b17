#pragma once
#include <vector>

#include "platform/core/Ref.h"

class Component;

// The rings of the current stage and how many of them must be passed.
class RingCounter {
public:
    static void AddRing(Component* ring);
    static void Reset();
    // Rings required: all but two, never below 0.
    static int GetRingsCount();
    static bool CanContinue();
    static size_t Registered() { return m_rings.size(); }
    static const std::vector<Ref<Component>>& Rings() { return m_rings; }

private:
    static inline std::vector<Ref<Component>> m_rings;
};
