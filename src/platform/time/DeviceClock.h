#pragma once
#include <cstdint>

#include "platform/time/LocalDateTime.h"

// The device's own clocks: the local wall clock, which the user can set, and
// the time since boot (counting suspend), which the user cannot. Tests put in
// a clock of their own with Use().
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual LocalDateTime LocalNow() const;
    virtual int64_t UptimeMillis() const;

    // The clock in use: the system's unless another was put in.
    static const DeviceClock& Current();
    // Puts in `clock` (nullptr: the system's) and returns the one it replaces.
    static const DeviceClock* Use(const DeviceClock* clock);
};
