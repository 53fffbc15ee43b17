#include "platform/app/Random.h"

namespace {
uint32_t g_seed = 1;
}

std::mt19937& Random::Engine() {
    static std::mt19937 e(g_seed);
    return e;
}

void Random::Seed(uint32_t seed) {
    g_seed = seed;
    Engine().seed(seed);
}

uint32_t Random::CurrentSeed() { return g_seed; }

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);
    // 24 bits of the draw map exactly onto [0, 1], both ends reachable.
    const uint32_t bits = Engine()() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return a + (b - a) * t;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(Engine());
}
