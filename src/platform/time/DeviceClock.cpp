/*
 * Reads the system's wall clock and boot clock, and lets another DeviceClock stand in for both.
 */
#include "platform/time/DeviceClock.h"

#include <ctime>

static const DeviceClock* g_clock = nullptr;

LocalDateTime DeviceClock::LocalNow() const {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    // The zone's offset turns UTC seconds into local calendar seconds.
    return {static_cast<double>(ts.tv_sec + tm.tm_gmtoff) + static_cast<double>(ts.tv_nsec) * 1e-9};
}

int64_t DeviceClock::UptimeMillis() const {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // 12 s and 345678901 ns give 12345; the part below a millisecond is cut off.
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

const DeviceClock& DeviceClock::Current() {
    static const DeviceClock system;
    return g_clock ? *g_clock : system;
}

// Keeps the bare pointer without owning it, so `clock` must live until it is replaced.
const DeviceClock* DeviceClock::Use(const DeviceClock* clock) {
    const DeviceClock* old = g_clock;
    g_clock = clock;
    return old;
}
