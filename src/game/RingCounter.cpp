/*
 * Keeps one static list of distinct rings until Reset() and compares its size with the rings in
 * Stats.
 */
#include "game/RingCounter.h"

#include <algorithm>

#include "data/Stats.h"
#include "platform/scene/Component.h"

void RingCounter::AddRing(Component* ring) {
    if (!ring) return;
    if (std::any_of(m_rings.begin(), m_rings.end(), [&](const Ref<Component>& r) { return r.Get() == ring; })) return;
    m_rings.emplace_back(ring);
}

void RingCounter::Reset() { m_rings.clear(); }

// Cast before subtracting, since an unsigned 1 - 2 would wrap; 10 rings require 8.
int RingCounter::GetRingsCount() { return std::max(0, static_cast<int>(m_rings.size()) - 2); }

bool RingCounter::CanContinue() { return Stats::Instance().rings() >= GetRingsCount(); }
