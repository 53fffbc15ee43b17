#pragma once
#include <cstdint>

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
