#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <vector>

#include "platform/app/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Node.h"
#include "platform/ui/UiRect.h"
#include "support/PictureChecks.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

constexpr int W = 640, H = 360;
constexpr long Frames = 150;
constexpr float Dt = 1.0f / 60.0f;
// The booster runs while held; it is off again well before the last frame.
const char* const Script = "0.5 press\n1.0 release\n1.4 press\n1.8 release\n";

// Runs the game in a window under Xvfb and loads its screenshot.
Picture RunShowcase(const std::string& dir, const std::string& name) {
    const std::string script = dir + "/press.txt";
    std::ofstream(script) << Script;
    const std::string shot = dir + "/" + name + ".png";
    const std::string cmd = WindowedGameCommand(
        "--scene '" + TestEngine::AssetsDir() + "/scenes/showcase.json' --frames " + std::to_string(Frames) + " --dt " +
            std::to_string(Dt) + " --seed 11 --max-fps 0 --input '" + script + "' --width " + std::to_string(W) + " --height " +
            std::to_string(H) + " --data-dir '" + dir + "/data' --screenshot '" + shot + "'",
        dir + "/stderr.txt");
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(status, 0) << cmd << "\n" << ReadTextFile(dir + "/stderr.txt");
    Picture p = LoadPicture(shot);
    EXPECT_FALSE(p.rgb.empty()) << "no screenshot " << shot;
    return p;
}

class WindowedShowcase : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveXvfb()) {
            if (ToolsExpected()) FAIL() << "xvfb-run is missing although scripts/setup installs xvfb";
            GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): the windowed run is not checked";
        }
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

    EXPECT_EQ(CheckSky(shot, cam->GetNode()->GetComponent<SkyRenderer>()->m_gradient), "");

    // The hero: warm suit colours where the camera projects its torso, and not
    // beside it.
    const Node* body = t.scene().FindByPath("Hero/Body");
    ASSERT_NE(body, nullptr);
    const glm::vec3 torso = body->Position() + body->Up() * 0.3f;
    const glm::vec3 p = cam->WorldToScreenPoint(torso, screen);
    ASSERT_GT(p.z, 0.0f);
    EXPECT_GE(WarmShare(shot, glm::vec2(p)), 0.6f) << "no hero at (" << p.x << ", " << p.y << ")";
    const glm::vec3 beside = cam->WorldToScreenPoint(torso + glm::vec3(2.5f, 0, 0), screen);
    EXPECT_LE(WarmShare(shot, glm::vec2(beside)), 0.1f) << "hero colours beside the hero";

    // The title: glyph strokes, not a filled box: some white, mostly not, and
    // many edges along its middle row.
    UiRect* title = t.scene().FindByPath("Canvas/Title")->GetComponent<UiRect>();
    const UiRect::Box box = title->ScreenBox(screen);
    EXPECT_EQ(CheckLettering(shot, box.min, box.max), "") << "the title";

    // The same seed and script give the same picture.
    const Picture again = RunShowcase(dir, "second");
    EXPECT_TRUE(again.rgb == shot.rgb) << "a second run drew a different picture";
}
