/*
 * Checks how a camera-drawn canvas sorts against scene geometry, by reading pixels of a real
 * screenshot. The game runs first as a separate windowed process that writes the picture; then the
 * same scene is loaded here without a window, only to work out where its boxes fall on the screen.
 * The pixels at those places tell what was drawn in front.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <stb/stb_image.h>

#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

// A canvas the camera draws lies at its plane distance: nearer geometry shows
// in front of it, farther geometry hides behind it; a "background" image runs
// from _Color0 at the bottom to _Color1 at the top.
TEST(CameraCanvas, LiesAtItsPlaneDistanceAndABackgroundImageShowsItsGradient) {
    // A missing xvfb-run fails the test where the tools are expected and skips it elsewhere.
    if (!HaveXvfb()) {
        if (ToolsExpected()) FAIL() << "xvfb-run is missing although scripts/setup installs xvfb";
        GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): camera canvases are not checked";
    }
    const std::string dir = TestEngine::MakeTempDir("updraft-canvas");
    const std::string scene = std::string(UPDRAFT_TEST_DATA) + "/render/camera_canvas.json";
    const std::string shot = dir + "/shot.png";
    const std::string cmd = WindowedGameCommand("--scene '" + scene + "' --frames 2 --width 640 --height 360 --data-dir '" +
                                                    dir + "/data' --screenshot '" + shot + "'",
                                                dir + "/stderr.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << ReadTextFile(dir + "/stderr.txt");
    int w = 0, h = 0, comp = 0;
    // The last argument forces three channels, which the factor 3 in the lookup below relies on.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &comp, 3);
    ASSERT_NE(px, nullptr);
    auto at = [&](glm::vec2 p) {
        // Rows run from the top: in a picture 640 wide, point (10, 1) starts at byte (1 * 640 +
        // 10) * 3 = 1950.
        const size_t i = static_cast<size_t>((static_cast<int>(p.y) * w + static_cast<int>(p.x)) * 3);
        return glm::ivec3(px[i], px[i + 1], px[i + 2]);
    };

    TestEngine t(false);
    t.engine().LoadScene(scene);
    const Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    // Taken from the picture itself, so projected points and pixels share one size.
    const glm::vec2 screen(w, h);
    const glm::vec3 nearBox = cam->WorldToScreenPoint(t.scene().FindByName("Near")->Position(), screen);
    const glm::vec3 farBox = cam->WorldToScreenPoint(t.scene().FindByName("Far")->Position(), screen);
    // Makes sure the near box is in the half where the panel lies; elsewhere its red would prove
    // nothing about order.
    ASSERT_GT(nearBox.x, w / 2.0f) << "the near box should stand over the panel";
    EXPECT_EQ(at(nearBox), glm::ivec3(255, 0, 0)) << "the near box is hidden by a canvas behind it";
    EXPECT_EQ(at(farBox), glm::ivec3(255, 255, 255)) << "the far box shows through the canvas in front of it";
    // One row in from each edge, at y 1 and 358 for a height of 360. The gradient has moved
    // slightly by then, so the limits are loose: near yellow at the top, blue at the bottom.
    const glm::ivec3 top = at({10, 1}), bottom = at({10, static_cast<float>(h - 2)});
    EXPECT_GT(top.x, 230);
    EXPECT_GT(top.y, 230);
    EXPECT_LT(top.z, 30);
    EXPECT_LT(bottom.x, 30);
    EXPECT_GT(bottom.z, 230);
    stbi_image_free(px);
    // A failed ASSERT returns before this, which leaves the folder and its picture to look at.
    fs::remove_all(dir);
}
