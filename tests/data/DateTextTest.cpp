/*
 * Checks that dates and times survive a round trip through their text forms, and that text in any
 * other listed form is refused.
 */
#include <string>

#include <gtest/gtest.h>

#include "data/DateText.h"

namespace {

TEST(DateText, MomentsReadBackToTheSecondAndDaysToTheirMidnight) {
    for (const char* text : {"1970-01-01T00:00:00", "2024-02-29T23:59:59", "2000-12-31T12:30:05", "2099-03-01T00:00:01"}) {
        SCOPED_TRACE(text);
        const auto t = DateText::ParseDateTime(text);
        ASSERT_TRUE(t);
        EXPECT_EQ(DateText::FormatDateTime(*t), text);
        // Rounding would carry 23:59:59 plus 0.999 s into the next day.
        EXPECT_EQ(DateText::FormatDateTime(t->AddSeconds(0.999)), text) << "fractions are dropped";
        const auto day = DateText::ParseDate(DateText::FormatDate(*t));
        ASSERT_TRUE(day);
        EXPECT_EQ(*day, t->Date());
    }
    // Before 1970 dropping the fraction means going down: -0.5 belongs to second -1, where cutting
    // towards zero would give midnight.
    EXPECT_EQ(DateText::FormatDateTime(LocalDateTime{-0.5}), "1969-12-31T23:59:59");
}

TEST(DateText, AnythingButTheExactFormsIsRefused) {
    for (const char* text : {"", "2023-02-29T10:00:00", "2024-13-01T10:00:00", "2024-04-31T10:00:00",
                             "2024-05-10T24:00:00", "2024-05-10T10:60:00", "2024-05-10 10:00:00",
                             "2024-05-10T10:00:00Z", "2024-5-10T10:00:00", "10.05.2024 10:00:00", "2024-05-10"}) {
        EXPECT_FALSE(DateText::ParseDateTime(text)) << text;
    }
    // The last text has the right length and dashes, so it catches a number reader that takes a
    // sign as part of the year.
    for (const char* text : {"", "2023-02-29", "2024-00-10", "2024-05-32", "2024-05-10T00:00:00", "May 10, 2024", "+024-05-10"})
        EXPECT_FALSE(DateText::ParseDate(text)) << text;
}

}  // namespace
