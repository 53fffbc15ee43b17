/*
 * Feeds runs of frame times into FrameTimes and compares the median and the 99th percentile, in
 * milliseconds, with a table of expected values. An empty set gives zero.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/time/FrameTimes.h"

namespace {

struct Case {
    const char* name;
    std::vector<std::pair<int, float>> frames;  // how many, of how many seconds
    double p50, p99;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FrameTimesTable : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FrameTimesTable, GivesTheMedianAndTheSlowOnes) {
    FrameTimes t;
    for (const auto& [count, seconds] : GetParam().frames)
        for (int i = 0; i < count; ++i) t.Add(seconds);
    EXPECT_DOUBLE_EQ(t.PercentileMs(0.5), GetParam().p50);
    EXPECT_DOUBLE_EQ(t.PercentileMs(0.99), GetParam().p99);
}

// A frame of 1/60 second, 16.67 ms, is reported as 16.7. Of 100 frames, the 99th in ascending
// order decides the upper figure, so one slow frame leaves it at 16.7 and two raise it to 100.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTimesTable,
    ::testing::Values(Case{"none", {}, 0.0, 0.0}, Case{"steady 60 Hz", {{300, 1.0f / 60.0f}}, 16.7, 16.7},
                      Case{"one hitch in a hundred is within the 99th", {{99, 0.0167f}, {1, 0.1f}}, 16.7, 16.7},
                      Case{"two in a hundred are past it", {{98, 0.0167f}, {2, 0.1f}}, 16.7, 100.0},
                      Case{"half slow", {{50, 0.01f}, {50, 0.03f}}, 10.0, 30.0},
                      Case{"a pause longer than the scale counts at its end", {{1, 3.0f}}, 250.0, 250.0}),
    [](const auto& param) {
        // Test names may not contain spaces, so "steady 60 Hz" becomes "steady_60_Hz".
        std::string n = param.param.name;
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });
