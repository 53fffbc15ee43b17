/*
 * Checks the default font: that it is the expected face, that its glyphs are drawn into the atlas,
 * and that text is laid out as one quad a glyph inside a box. The fixture loads the font before
 * each test. Positions are compared with margins, since a glyph's ink does not fill its whole
 * advance.
 */
#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "support/TestEngine.h"

namespace {

struct FontFixture : ::testing::Test {
    void SetUp() override {
        font = Font::Default();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the font
        // without a null check.
        if (!font) GTEST_FAIL() << "DejaVu Sans Bold was not found through fontconfig (fonts-dejavu-core)";
    }
    TestEngine t{false};
    std::shared_ptr<Font> font;
};

}  // namespace

TEST_F(FontFixture, FindsDejaVuSansBoldAndRastersItsGlyphs) {
    EXPECT_NE(font->File().find("DejaVuSans-Bold"), std::string::npos) << font->File();
    const Font::Glyph* a = font->Find('A');
    ASSERT_NE(a, nullptr);
    EXPECT_GT(a->size.x, 10.0f);
    int inked = 0;
    for (uint8_t v : font->Atlas()) inked += v > 128 ? 1 : 0;
    EXPECT_GT(inked, 10000);
    EXPECT_EQ(font->Find(0x4e2d), font->Find('?'));  // not in the atlas: shown as '?'
}

TEST_F(FontFixture, LaysLinesOutAlignedInTheirBoxAtTheAskedSize) {
    const glm::vec2 lo(100, 100), hi(500, 200);
    std::vector<Font::Quad> q;
    font->Layout("HI", 40.0f, Font::Align::Left, lo, hi, q);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_NEAR(q[0].min.x, lo.x, 6.0f);
    const float height = q[0].max.y - q[0].min.y;
    EXPECT_NEAR(height, 40.0f * 0.73f, 4.0f);  // a capital is about three quarters of the size
    // The line is centred vertically as well: the box runs from 100 to 200.
    EXPECT_NEAR((q[0].min.y + q[0].max.y) * 0.5f, 150.0f, 8.0f);

    // Cleared before each layout, so that q[0] and q[1] are the glyphs of the new text.
    q.clear();
    font->Layout("HI", 40.0f, Font::Align::Right, lo, hi, q);
    EXPECT_NEAR(q[1].max.x, hi.x, 6.0f);
    q.clear();
    font->Layout("HI", 40.0f, Font::Align::Center, lo, hi, q);
    EXPECT_NEAR((q[0].min.x + q[1].max.x) * 0.5f, 300.0f, 4.0f);

    q.clear();
    font->Layout("H\nH", 40.0f, Font::Align::Center, lo, hi, q);
    // Three characters but two quads: the line break makes none.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_GT(q[1].min.y, q[0].max.y);  // the second line below the first
    EXPECT_NEAR(q[0].min.x, q[1].min.x, 0.01f);
}
