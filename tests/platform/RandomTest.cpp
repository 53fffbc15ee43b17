// The random draws: counted, so a replay takes the generator back to where
// a run began, and the same from every standard library.
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Random.h"

TEST(Random, RestoreGoesOnFromTheSameDraw) {
    Random::Seed(7);
    Random::Range(0.0f, 1.0f);
    Random::Range(0, 10);
    const uint64_t draws = Random::Draws();
    EXPECT_EQ(draws, 2u);
    std::vector<float> next;
    for (int i = 0; i < 5; ++i) next.push_back(Random::Range(-3.0f, 3.0f));
    Random::Seed(99);
    Random::Restore(7, draws);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Range(-3.0f, 3.0f), next[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Random::CurrentSeed(), 7u);
}

TEST(Random, WholeNumbersCoverTheirRangeAndOnlyIt) {
    Random::Seed(3);
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 7000; ++i) {
        const int v = Random::Range(-2, 5);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 5);
        ++seen[static_cast<size_t>(v + 2)];
    }
    for (int n : seen) EXPECT_GT(n, 800);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, -1), 4);
    const int wide = Random::Range(-2147483647, 2147483647);
    EXPECT_LT(wide, 2147483647);
}
