#include "platform/app/Random.h"

namespace {
uint32_t g_seed = 1;
uint64_t g_draws = 0;

std::mt19937& Engine() {
    static std::mt19937 e(g_seed);
    return e;
}
}  // namespace

void Random::Seed(uint32_t seed) { Restore(seed, 0); }

uint32_t Random::CurrentSeed() { return g_seed; }

uint64_t Random::Draws() { return g_draws; }

void Random::Restore(uint32_t seed, uint64_t draws) {
    g_seed = seed;
    g_draws = draws;
    Engine().seed(seed);
    Engine().discard(draws);
}

uint32_t Random::Next() {
    ++g_draws;
    return static_cast<uint32_t>(Engine()());
}

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 bits of the draw map exactly onto [0, 1], both ends reachable.
    const uint32_t bits = Next() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * t;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // One draw scaled onto the span: a bias below one part in 2^32 / span.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(Next()) * span) >> 32));
}
