#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <vector>

#include <stb/stb_image.h>

#include "platform/app/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiRect.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 640, H = 360;
constexpr long Frames = 150;
constexpr float Dt = 1.0f / 60.0f;
// The booster runs while held; it is off again well before the last frame.
const char* const Script = "0.5 press\n1.0 release\n1.4 press\n1.8 release\n";

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int y) const {
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

// Runs the game in a window under Xvfb and loads its screenshot.
Picture RunShowcase(const std::string& dir, const std::string& name) {
    const std::string script = dir + "/press.txt";
    std::ofstream(script) << Script;
    const std::string shot = dir + "/" + name + ".png";
    const std::string cmd = WindowedGameCommand(
        "--scene '" + TestEngine::AssetsDir() + "/scenes/showcase.json' --frames " + std::to_string(Frames) + " --dt " +
            std::to_string(Dt) + " --seed 11 --input '" + script + "' --width " + std::to_string(W) + " --height " +
            std::to_string(H) + " --data-dir '" + dir + "/data' --screenshot '" + shot + "'",
        dir + "/stderr.txt");
    const int status = std::system(cmd.c_str());
    Picture p;
    EXPECT_EQ(status, 0) << cmd << "\n" << ReadTextFile(dir + "/stderr.txt");
    int comp = 0;
    unsigned char* px = stbi_load(shot.c_str(), &p.width, &p.height, &comp, 3);
    EXPECT_NE(px, nullptr) << "no screenshot " << shot;
    if (px) {
        p.rgb.assign(px, px + static_cast<size_t>(p.width * p.height * 3));
        stbi_image_free(px);
    }
    return p;
}

glm::ivec3 ToBytes(const glm::vec4& c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }

bool Near(const glm::ivec3& a, const glm::ivec3& b, int tolerance) {
    const glm::ivec3 d = glm::abs(a - b);
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

bool Warm(const glm::ivec3& c) { return c.x > c.z + 90; }

class WindowedShowcase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): the windowed run is not checked";
        dir = TestEngine::MakeTempDir("updraft-window");
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string dir;
};

}  // namespace

TEST_F(WindowedShowcase, DrawsSkyHeroAndTextAndRepeatsExactly) {
    const Picture shot = RunShowcase(dir, "first");
    ASSERT_EQ(shot.width, W);
    ASSERT_EQ(shot.height, H);

    // The same scene and script without a window says where things are.
    TestEngine t(false);
    t.engine().LoadScene(TestEngine::AssetsDir() + "/scenes/showcase.json");
    InputScript script;
    ASSERT_EQ(script.Parse(Script, "press"), "");
    t.engine().SetInputPump([&] { script.Apply(t.engine().GetClock().TimePrecise(), t.engine().GetInput()); });
    t.Frames(static_cast<int>(Frames), Dt);
    const Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    const glm::vec2 screen(W, H);

    // Sky: wherever the picture shows sky its colour is the gradient's at that
    // height; it must show so in the top rows and down through several bands,
    // and the gradient must change over them.
    const Gradient& sky = cam->GetNode()->GetComponent<SkyRenderer>()->m_gradient;
    const int bands = 10;
    int matched[bands] = {}, samples[bands] = {};
    for (int y = 0; y < H; y += 2)
        for (int x = 0; x < W; x += 2) {
            const int band = y * bands / H;
            ++samples[band];
            const float tSky = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(H);
            if (Near(shot.At(x, y), ToBytes(sky.Evaluate(tSky)), 6)) ++matched[band];
        }
    EXPECT_GT(matched[0], samples[0] / 5) << "the top rows are not the top of the sky gradient";
    int lowest = 0;
    for (int b = 0; b < bands; ++b)
        if (matched[b] > samples[b] / 50) lowest = b;
    EXPECT_GE(lowest, 2) << "the sky gradient shows in too few rows";
    const glm::ivec3 top = ToBytes(sky.Evaluate(1.0f));
    const glm::ivec3 low = ToBytes(sky.Evaluate(1.0f - (static_cast<float>(lowest) + 0.5f) / bands));
    EXPECT_FALSE(Near(top, low, 20)) << "the sky over those rows should change colour";

    // The hero: warm suit colours where the camera projects its torso, and not
    // beside it.
    const Node* body = t.scene().FindByPath("Hero/Body");
    ASSERT_NE(body, nullptr);
    const glm::vec3 torso = body->Position() + body->Up() * 0.3f;
    const glm::vec3 p = cam->WorldToScreenPoint(torso, screen);
    ASSERT_GT(p.z, 0.0f);
    auto warmShare = [&](glm::vec2 at) {
        int warm = 0, n = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                ++n;
                warm += Warm(shot.At(x, y)) ? 1 : 0;
            }
        return n ? static_cast<float>(warm) / static_cast<float>(n) : 0.0f;
    };
    EXPECT_GE(warmShare(p), 0.6f) << "no hero at (" << p.x << ", " << p.y << ")";
    const glm::vec3 beside = cam->WorldToScreenPoint(torso + glm::vec3(2.5f, 0, 0), screen);
    EXPECT_LE(warmShare(beside), 0.1f) << "hero colours beside the hero";

    // The title: glyph strokes, not a filled box: some white, mostly not, and
    // many edges along its middle row.
    UiRect* title = t.scene().FindByPath("Canvas/Title")->GetComponent<UiRect>();
    const UiRect::Box box = title->ScreenBox(screen);
    int white = 0, total = 0, edges = 0;
    const int midY = static_cast<int>(box.Centre().y);
    bool was = false;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x) {
            const glm::ivec3 c = shot.At(x, y);
            const bool isWhite = c.x > 235 && c.y > 235 && c.z > 235;
            white += isWhite ? 1 : 0;
            ++total;
            if (y == midY) {
                edges += (x > static_cast<int>(box.min.x) && isWhite != was) ? 1 : 0;
                was = isWhite;
            }
        }
    const float share = static_cast<float>(white) / static_cast<float>(total);
    EXPECT_GT(share, 0.04f) << "no text in the title's box";
    EXPECT_LT(share, 0.5f) << "the title's box is filled, not lettered";
    EXPECT_GE(edges, 12) << "too few glyph strokes across the title";

    // The same seed and script give the same picture.
    const Picture again = RunShowcase(dir, "second");
    EXPECT_TRUE(again.rgb == shot.rgb) << "a second run drew a different picture";
}
