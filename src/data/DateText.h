#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/LocalDateTime.h"

// The text forms of stored dates: "YYYY-MM-DD" for a day and
// "YYYY-MM-DDTHH:MM:SS" for a moment (local time, to the second). Parsing is
// strict: anything else, or a date that does not exist, gives nothing.
// Moments before the year 1 or after 9999 are written as the first or last
// second those forms hold, so everything written can be read back.
class DateText {
public:
    static std::string FormatDate(const LocalDateTime& t);
    static std::string FormatDateTime(const LocalDateTime& t);
    static std::optional<LocalDateTime> ParseDate(std::string_view text);
    static std::optional<LocalDateTime> ParseDateTime(std::string_view text);
};
