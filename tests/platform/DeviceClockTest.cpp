/*
 * Compares the system clock with the C library's local time and the kernel's uptime, then checks
 * that a fake clock replaces it only within its own scope.
 */
#include <cmath>
#include <ctime>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/time/DeviceClock.h"
#include "support/FakeDeviceClock.h"

namespace {

TEST(DeviceClock, TheSystemClocksReadLocalTimeAndTheUptimeSinceBoot) {
    const DeviceClock& system = DeviceClock::Current();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    const double timeOfDay = std::fmod(system.LocalNow().seconds, 86400.0);
    const double expected = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec;
    // The remainder measures the shorter way round the day, so midnight between the two readings
    // does no harm: 0.5 against 86399 differs by 1.5 seconds.
    EXPECT_LT(std::fabs(std::remainder(timeOfDay - expected, 86400.0)), 2.0);

    double bootSeconds = 0.0;
    // The first number in this file is the time since boot in seconds.
    std::ifstream("/proc/uptime") >> bootSeconds;
    EXPECT_NEAR(static_cast<double>(system.UptimeMillis()) / 1000.0, bootSeconds, 2.0);
}

TEST(DeviceClock, ATestClockIsInUseWhileItLives) {
    const DeviceClock* system = &DeviceClock::Current();
    {
        FakeDeviceClock fake{LocalDateTime{86400.0 * 3}, 42'000};
        EXPECT_EQ(DeviceClock::Current().UptimeMillis(), 42'000);
        EXPECT_EQ(DeviceClock::Current().LocalNow(), LocalDateTime{86400.0 * 3});
    }
    EXPECT_EQ(&DeviceClock::Current(), system);
}

}  // namespace
