/*
 * Counts frames in buckets of 0.1 ms, so percentiles need no list of single times.
 */
#include "platform/time/FrameTimes.h"

#include <algorithm>
#include <cmath>

void FrameTimes::Add(float seconds) {
    // 0.0167 s lands in bucket 167, read back as 16.7 ms; longer frames than the range share the
    // last bucket.
    const double steps = std::round(static_cast<double>(seconds) * 10000.0);
    const int i = static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(Steps - 1)));
    ++m_counts[static_cast<size_t>(i)];
    ++m_count;
}

double FrameTimes::PercentileMs(double share) const {
    if (m_count == 0) return 0.0;
    // The smallest time with at least `share` of the frames at or below it.
    const long need = std::max(1L, static_cast<long>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(m_count))));
    long seen = 0;
    for (int i = 0; i < Steps; ++i) {
        seen += m_counts[static_cast<size_t>(i)];
        if (seen >= need) return i / 10.0;
    }
    return (Steps - 1) / 10.0;
}
