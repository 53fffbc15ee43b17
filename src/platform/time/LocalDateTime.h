#pragma once
#include <cstdint>

// A local wall-clock date and time: seconds since 1970-01-01 00:00:00 of the
// local calendar (no time zone), with fractions. Differences are in plain
// seconds, days turn at local midnight.
struct LocalDateTime {
    double seconds = 0.0;

    LocalDateTime AddSeconds(double s) const { return {seconds + s}; }
    // Midnight at the start of this date.
    LocalDateTime Date() const;
    friend double operator-(const LocalDateTime& a, const LocalDateTime& b) { return a.seconds - b.seconds; }
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};
