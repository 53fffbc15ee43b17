#pragma once
#include <cstdint>

#include "platform/time/DeviceClock.h"

// A device clock that stands still until a test moves it; in use while it lives.
class FakeDeviceClock : public DeviceClock {
public:
    FakeDeviceClock(LocalDateTime start, int64_t uptime) : now(start), uptimeMillis(uptime) {
        m_previous = DeviceClock::Use(this);
    }
    ~FakeDeviceClock() override { DeviceClock::Use(m_previous); }
    FakeDeviceClock(const FakeDeviceClock&) = delete;
    FakeDeviceClock& operator=(const FakeDeviceClock&) = delete;

    LocalDateTime LocalNow() const override { return now; }
    int64_t UptimeMillis() const override { return uptimeMillis; }

    LocalDateTime now;
    int64_t uptimeMillis;

private:
    const DeviceClock* m_previous = nullptr;
};
