#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Node.h"

// A small random stream of its own for an effect, so effects never shift the
// game's random draws and repeat with the run's seed.
class FxRandom {
public:
    void Seed(uint32_t seed) { m_state = seed ? seed : 0x9e3779b9U; }
    uint32_t Next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    float Value() { return static_cast<float>(Next() & 0xffffffU) / 16777215.0f; }
    float Range(float a, float b) { return a + (b - a) * Value(); }

private:
    uint32_t m_state = 0x9e3779b9U;
};

// A number of a node's place in the scene (the names from the top down), for
// seeding its effect's stream; it builds no string, so it costs no allocation
// when an effect first wakes up in play.
inline uint32_t PathHash(const Node& node) {
    uint32_t h = node.Parent() ? PathHash(*node.Parent()) * 16777619U ^ '/' : 2166136261U;
    for (char c : node.Name()) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    return h;
}
