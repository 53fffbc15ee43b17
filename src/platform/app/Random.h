#pragma once
#include <cstdint>
#include <random>

// Every random draw of the game, from one seed, so a run can be repeated.
// The draws are counted, so that a replay can take the generator back to
// where a run began (the seed, then as many draws skipped). Nothing here
// comes from the standard library's distributions, whose results differ
// between the desktop's and the browser's libraries.
class Random {
public:
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    // Raw draws since the last Seed or Restore.
    static uint64_t Draws();
    // The generator as it stood `draws` draws after `seed`.
    static void Restore(uint32_t seed, uint64_t draws);
    // Uniform float in [a, b] (both ends included).
    static float Range(float a, float b);
    // Uniform integer in [a, b) (b excluded); a when b <= a.
    static int Range(int a, int b);
    static float Value() { return Range(0.0f, 1.0f); }

private:
    static uint32_t Next();
};
