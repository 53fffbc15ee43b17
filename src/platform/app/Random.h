#pragma once
#include <cstdint>
#include <random>

// Every random draw of the game, from one seed, so a run can be repeated.
class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    // Uniform float in [a, b] (both ends included).
    static float Range(float a, float b);
    // Uniform integer in [a, b) (b excluded); a when b <= a.
    static int Range(int a, int b);
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static std::mt19937& Engine();
};
