/*
 * Checks how much of a window is hidden by desktop panels, and how insets are kept within the
 * screen. A table of cases feeds one parameterised test, which compares the four sides of what
 * SafeArea::Covered returns. A separate test sets insets, reads them back through static state
 * shared by the process and clears them at the end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "platform/window/SafeArea.h"

namespace {

// Rectangles are x, y, width, height in desktop units; the wanted insets are in drawable pixels,
// so they grow with scale.
struct CoverCase {
    const char* name;
    glm::ivec4 window;
    glm::ivec4 usable;  // of a 1920x1080 display at the origin
    glm::vec2 scale;
    SafeInsets want;
};

void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class SafeAreaCovered : public ::testing::TestWithParam<CoverCase> {};

TEST_P(SafeAreaCovered, CountsWhatThePanelsCover) {
    const CoverCase& c = GetParam();
    const SafeInsets got = SafeArea::Covered(c.window, {0, 0, 1920, 1080}, c.usable, c.scale);
    EXPECT_EQ(got.left, c.want.left);
    EXPECT_EQ(got.top, c.want.top);
    EXPECT_EQ(got.right, c.want.right);
    EXPECT_EQ(got.bottom, c.want.bottom);
}

const glm::ivec4 Whole{0, 0, 1920, 1080};
// A bar 32 high leaves 1080 - 32 = 1048. A window whose top is at 10 has 32 - 10 = 22 covered, or
// 44 at scale 2; one only 20 high loses no more than its own 20.
const glm::ivec4 UnderTopBar{0, 32, 1920, 1048};
const glm::ivec4 BesideDockAndBar{64, 32, 1856, 1048};

INSTANTIATE_TEST_SUITE_P(Windows, SafeAreaCovered, ::testing::Values(
    CoverCase{"no panels", {100, 100, 800, 600}, Whole, {1, 1}, {}},
    CoverCase{"inside the usable part", {100, 100, 800, 600}, UnderTopBar, {1, 1}, {}},
    CoverCase{"top edge under the bar", {100, 10, 800, 600}, UnderTopBar, {1, 1}, {0, 22, 0, 0}},
    CoverCase{"in drawable pixels", {100, 10, 800, 600}, UnderTopBar, {2, 2}, {0, 44, 0, 0}},
    CoverCase{"maximised over dock and bar", {0, 0, 1920, 1080}, BesideDockAndBar, {1, 1}, {64, 32, 0, 0}},
    CoverCase{"right and bottom panels", {1500, 700, 420, 380}, {0, 0, 1880, 1040}, {1, 1}, {0, 0, 40, 40}},
    // Hanging off the display (a tall window on a short screen): nothing of the desktop is there.
    CoverCase{"off the bottom", {600, 0, 720, 1280}, Whole, {1, 1}, {}},
    CoverCase{"off the left, top under the bar", {-50, 0, 400, 300}, UnderTopBar, {1, 1}, {0, 32, 0, 0}},
    CoverCase{"wholly under a panel", {0, 0, 300, 20}, UnderTopBar, {1, 1}, {0, 20, 0, 0}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores. The cast matters because
        // isalnum is undefined for negative char values.
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(SafeArea, KeepsTheInsetsOnTheScreen) {
    const glm::vec2 screen(390, 844);
    // The negative left side becomes 0, and the bottom inset ends the free area at 844 - 34 = 810.
    SafeArea::Set({-5, 47, 0, 34}, screen);
    EXPECT_EQ(SafeArea::Insets(), (SafeInsets{0, 47, 0, 34}));
    const SafeArea::Rect free = SafeArea::Free(screen);
    EXPECT_EQ(free.min, glm::vec2(0, 47));
    EXPECT_EQ(free.max, glm::vec2(390, 810));

    // Sides that would meet shrink alike, a pixel between them.
    SafeArea::Set({300, 0, 300, 0}, screen);
    // 300 + 300 is wider than 390, so each side gets (390 - 1) / 2 = 194.5.
    EXPECT_FLOAT_EQ(SafeArea::Insets().left, 194.5f);
    EXPECT_FLOAT_EQ(SafeArea::Insets().right, 194.5f);

    EXPECT_EQ((SafeInsets{10, 20, 30, 40}.Scaled(0.5f)), (SafeInsets{5, 10, 15, 20}));
    SafeArea::Clear();
    EXPECT_EQ(SafeArea::Insets(), SafeInsets{});
}

}  // namespace
