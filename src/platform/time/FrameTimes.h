#pragma once
#include <array>
#include <cstdint>

// How long the frames of a run took (real time from one frame's start to the
// next), kept as counts in 0.1 ms steps up to 250 ms so that recording a frame
// allocates nothing. The run report gives its median and 99th percentile.
class FrameTimes {
public:
    void Add(float seconds);
    // The time that `share` (0..1) of the frames took at most, in
    // milliseconds to the step; 0 before any frame.
    double PercentileMs(double share) const;
    long Count() const { return m_count; }

private:
    static constexpr int Steps = 2501;  // the last one holds every longer frame
    std::array<uint32_t, Steps> m_counts{};
    long m_count = 0;
};
