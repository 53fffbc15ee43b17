/*
 * Runs the game binary through the shell with the display variables removed, then checks its exit
 * status, its stderr and the frame count in its report.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

// Without a display the game says so once and plays on headless.
TEST(NoDisplay, TheGameSaysSoOnceAndRunsHeadless) {
    const std::string dir = TestEngine::MakeTempDir("updraft-nodisplay");
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" UPDRAFT_BIN "' --scene '" +
                            TestEngine::AssetsDir() + "/scenes/showcase.json' --frames 30 --data-dir '" + dir +
                            "/data' --report '" + dir + "/report.json' 2>'" + dir + "/stderr.txt'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string err = ReadTextFile(dir + "/stderr.txt");
    // When the phrase is missing, first is npos and first + 1 wraps to 0, so the second search
    // finds nothing either and only the first of these two checks fails.
    const size_t first = err.find("no display");
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("no display", first + 1), std::string::npos) << "said more than once: " << err;
    EXPECT_NE(err.find("running headless"), std::string::npos) << err;
    const nlohmann::json report = ParseJsonFile(dir + "/report.json");
    EXPECT_EQ(report["frames"], 30);
    std::filesystem::remove_all(dir);
}
