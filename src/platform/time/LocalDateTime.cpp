/*
 * Finds the midnight that starts a date; floor, unlike truncation, also works before 1970.
 */
#include "platform/time/LocalDateTime.h"

#include <cmath>

LocalDateTime LocalDateTime::Date() const { return {std::floor(seconds / 86400.0) * 86400.0}; }
