/*
 * Checks the two-colour background: reading colours from hex text, writing the pair to a material
 * and blending to a new pair over time. The fixture keeps a handle to the material it gives the
 * renderer, so the tests read the very colours BGColor writes as "_Color0" and "_Color1". The
 * blend test counts frames closely, because a frame writes its colours before its own time is
 * added.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/BGColor.h"
#include "platform/app/DebugLog.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "support/TestEngine.h"

namespace {

const Color Red(1, 0, 0, 1), Black(0, 0, 0, 1), White(1, 1, 1, 1), Blue(0, 0, 1, 1);

void ExpectColor(const Color& got, const Color& want, float tol = 1e-5f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], tol) << "channel " << i;
}

TEST(HexToColor, ReadsHexDigitsAndGivesOpaqueBlackWithALogLineForBadText) {
    struct Case {
        const char* text;
        Color color;
        // Bad text gives opaque black and exactly one log line that quotes it.
        bool bad;
    };
    // Two digits make a channel, so "80" becomes 128 / 255. A leading "#" or "0x" may be left out,
    // but "0X" is no prefix and its X spoils the digits. A seventh digit is ignored.
    const std::vector<Case> cases = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}, false},
        {"0x00FF0080", {0, 1, 0, 128 / 255.0f}, false},
        {"ff8000", {1, 128 / 255.0f, 0, 1}, false},
        {"#FF8000F", {1, 128 / 255.0f, 0, 1}, false},  // only exactly 8 digits carry alpha
        {"", Black, true},
        {"#12345", Black, true},
        {"GG0000", Black, true},
        {"0x12Z456", Black, true},
        {"#FF00FF0G", Black, true},
        {"0X00FF00", Black, true},
    };
    TestEngine t{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The log is shared, so only its growth is compared. Asserting the growth also keeps
        // back() from being called on an empty log.
        const size_t lines = DebugLog::Lines().size();
        ExpectColor(BGColor::HexToColor(c.text), c.color);
        ASSERT_EQ(DebugLog::Lines().size(), lines + (c.bad ? 1 : 0));
        if (c.bad) {
            EXPECT_NE(DebugLog::Lines().back().find(c.text), std::string::npos);
        }
    }
}

class BGColorTest : public ::testing::Test {
protected:
    TestEngine t{false};
    MaterialHandle mat = std::make_shared<Material>();
};

TEST_F(BGColorTest, ShowsRedOverBlackOnTheSpriteOrImageMaterialAtCreation) {
    Node* sprite = t.scene().CreateNode("sprite");
    // The material has to be in place before BGColor is added, as the colours are expected at
    // once, without a frame.
    sprite->AddComponent<SpriteRenderer>()->m_material = mat;
    sprite->AddComponent<BGColor>();
    EXPECT_EQ(mat->GetColor("_Color0"), Red);
    EXPECT_EQ(mat->GetColor("_Color1"), Black);

    auto uiMat = std::make_shared<Material>();
    Node* image = t.scene().CreateNode("image");
    image->AddComponent<Image>()->m_material = uiMat;
    BGColor* bg = image->AddComponent<BGColor>();
    // The sprite's BGColor was made earlier, so this shows that the newest one becomes the
    // instance.
    EXPECT_EQ(BGColor::Instance(), bg);
    EXPECT_EQ(uiMat->GetColor("_Color0"), Red);
    EXPECT_EQ(uiMat->GetColor("_Color1"), Black);

    // Nothing to write to: nothing happens.
    t.scene().CreateNode("bare")->AddComponent<BGColor>()->SetColor(White, Blue);
    t.Frames(2);
}

TEST_F(BGColorTest, BlendsToANewPairOverItsTime) {
    // A power of two, so the frame times add up without rounding and 16 frames are exactly 0.5 s.
    const float dt = 1.0f / 32.0f;
    Node* n = t.scene().CreateNode("bg");
    n->AddComponent<SpriteRenderer>()->m_material = mat;
    BGColor* bg = n->AddComponent<BGColor>();
    bg->ChangeColor(White, Blue, 1.0f);

    // The first frame writes at time 0, so the old pair still shows although the blend has begun.
    t.Frames(1, dt);
    ExpectColor(mat->GetColor("_Color0"), Red);
    ExpectColor(mat->GetColor("_Color1"), Black);
    t.Frames(16, dt);  // 0.5 s of the blend has passed before this frame's write
    ExpectColor(mat->GetColor("_Color0"), {1, 0.5f, 0.5f, 1});
    ExpectColor(mat->GetColor("_Color1"), {0, 0, 0.5f, 1});
    // Frame 32 writes the blend at 31/32 and then its time reaches 1 s. The component's own pair
    // jumps to the target while the material stays one frame short of it.
    t.Frames(15, dt);
    EXPECT_EQ(bg->c1(), White);
    EXPECT_EQ(bg->c2(), Blue);
    // The material keeps the last frame's colours once the time has run out.
    const Color last0 = mat->GetColor("_Color0");
    ExpectColor(last0, {1, 31 / 32.0f, 31 / 32.0f, 1});
    t.Frames(5, dt);
    EXPECT_EQ(mat->GetColor("_Color0"), last0);
}

}  // namespace
