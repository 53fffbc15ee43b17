/*
 * Converts between seconds counted from 1970-01-01 and fixed-width date text. Writing floors and
 * clamps the seconds, splits off whole days and turns those into a calendar date; reading checks
 * length, separators, digits and ranges before turning the date back into days. The two directions
 * rest on DaysFromCivil and CivilFromDays, which must stay exact inverses or stored dates would
 * shift when read back.
 */
#include "data/DateText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

struct Civil {
    int64_t year;
    int month;  // 1..12
    int day;    // 1..31
};

// Days since 1970-01-01 of a proleptic Gregorian date, and back
// (H. Hinnant's civil-date algorithms).
int64_t DaysFromCivil(Civil c) {
    // Years are counted from March, so a leap day falls at the end: January and February belong to
    // the year before.
    const int64_t y = c.year - (c.month <= 2 ? 1 : 0);
    // Rounds down for negative years too: -1 gives era -1 and year 399 within it, where plain
    // division would give era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (c.month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + c.day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing: day 1460, the leap day closing the fourth year,
    // gives 1459 / 365 = 3, not 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int DaysInMonth(int64_t year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads `count` digits at `pos`; false if any is not a digit.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
    out = 0;
    // Indexes without a bounds check, so callers test the length of the text first.
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

std::optional<int64_t> ParseDay(std::string_view s) {
    int y = 0, m = 0, d = 0;
    if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, m) || !Digits(s, 8, 2, d)) return std::nullopt;
    // The month is checked before DaysInMonth uses it as an index.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return std::nullopt;
    return DaysFromCivil({y, m, d});
}

// Whole seconds, clamped to the moments the four-digit year of the text form
// can hold, so whatever is written reads back.
int64_t WritableSeconds(const LocalDateTime& t) {
    static const double first = static_cast<double>(DaysFromCivil({1, 1, 1})) * 86400.0;
    static const double last = static_cast<double>(DaysFromCivil({9999, 12, 31})) * 86400.0 + 86399.0;
    // Rounds down before 1970 as well: -0.5 becomes -1, the last second of 1969. The limits come
    // before the cast, which is undefined for a double beyond int64_t.
    const double s = std::floor(t.seconds);
    if (!(s >= first)) return static_cast<int64_t>(first);  // also a NaN
    if (s > last) return static_cast<int64_t>(last);
    return static_cast<int64_t>(s);
}

}  // namespace

std::string DateText::FormatDate(const LocalDateTime& t) {
    const int64_t whole = WritableSeconds(t);
    const Civil c = CivilFromDays(whole / 86400 - (whole % 86400 < 0 ? 1 : 0));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month, c.day);
    return buf;
}

std::string DateText::FormatDateTime(const LocalDateTime& t) {
    const int64_t whole = WritableSeconds(t);
    int64_t days = whole / 86400;
    int64_t rest = whole % 86400;
    // Division truncates toward zero, so a negative remainder borrows a day: -1 becomes day -1
    // with 86399 seconds, 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const Civil c = CivilFromDays(days);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02d:%02d", static_cast<long long>(c.year), c.month, c.day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buf;
}

std::optional<LocalDateTime> DateText::ParseDate(std::string_view text) {
    // ParseDay accepts longer text, so the exact length is required here.
    if (text.size() != 10) return std::nullopt;
    const auto days = ParseDay(text);
    if (!days) return std::nullopt;
    return LocalDateTime{static_cast<double>(*days) * 86400.0};
}

std::optional<LocalDateTime> DateText::ParseDateTime(std::string_view text) {
    if (text.size() != 19 || text[10] != 'T' || text[13] != ':' || text[16] != ':') return std::nullopt;
    const auto days = ParseDay(text);
    int h = 0, m = 0, s = 0;
    if (!days || !Digits(text, 11, 2, h) || !Digits(text, 14, 2, m) || !Digits(text, 17, 2, s)) return std::nullopt;
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return LocalDateTime{static_cast<double>(*days) * 86400.0 + h * 3600.0 + m * 60.0 + s};
}
