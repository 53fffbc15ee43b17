// The Debian package (cpack -G DEB in the build folder), unpacked into a
// fresh folder as dpkg would install it, runs from any folder on its own assets.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/SceneLoader.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

bool Have(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

int Shell(const std::string& cmd) {
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

TEST(DebianPackage, InstallsIntoAFreshRootAndRunsFromAnotherFolder) {
    if (!Have("cpack") || !Have("dpkg-deb")) {
        if (ToolsExpected()) FAIL() << "cpack or dpkg-deb is missing although scripts/setup installs them";
        GTEST_SKIP() << "cpack or dpkg-deb is missing: the package is not checked";
    }
    const std::string dir = TestEngine::MakeTempDir("updraft-deb");
    const std::string build = fs::path(UPDRAFT_BIN).parent_path().string();
    const std::string log = dir + "/log.txt";
    ASSERT_EQ(Shell("cd '" + build + "' && cpack -G DEB -B '" + dir + "/out' >'" + log + "' 2>&1"), 0)
        << ReadTextFile(log);
    std::string deb;
    for (const auto& e : fs::directory_iterator(dir + "/out"))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_FALSE(deb.empty()) << ReadTextFile(log);

    // Its dependencies are declared: the libraries it links, the font it reads, the HTTP library it opens.
    ASSERT_EQ(Shell("dpkg-deb -f '" + deb + "' Depends >'" + dir + "/depends.txt'"), 0);
    const std::string depends = ReadTextFile(dir + "/depends.txt");
    for (const char* package :
         {"libsdl2-2.0-0", "libbullet3.24", "libopenal1", "libepoxy0", "libfreetype6", "fonts-dejavu-core", "libcurl4"})
        EXPECT_NE(depends.find(package), std::string::npos) << package << " is not among: " << depends;

    const std::string root = dir + "/root";
    ASSERT_EQ(Shell("dpkg -x '" + deb + "' '" + root + "'"), 0);
    for (const char* file :
         {"usr/bin/updraft", "usr/share/updraft/assets/scenes/main.json", "usr/share/applications/updraft.desktop",
          "usr/share/icons/hicolor/256x256/apps/updraft.png"})
        EXPECT_TRUE(fs::exists(root + "/" + file)) << file;

    // From a folder that has no assets, headless, a scripted flight.
    const std::string elsewhere = dir + "/elsewhere";
    fs::create_directories(elsewhere);
    const std::string run = "cd '" + elsewhere + "' && env -u UPDRAFT_ASSETS '" + root +
                            "/usr/bin/updraft' --headless --seconds 3 --seed 3 --data-dir '" + dir +
                            "/data' --input '" + fs::path(TestEngine::AssetsDir()).parent_path().string() +
                            "/tests/web/first_stage.txt' --report '" + dir + "/report.json' 2>'" + log + "'";
    ASSERT_EQ(Shell(run), 0) << ReadTextFile(log);
    const auto report = nlohmann::json::parse(ReadTextFile(dir + "/report.json"));
    EXPECT_EQ(report["outcome"], "flying");

    // It reads the installed assets, not the source tree's: without its scene it stops, naming that file.
    fs::remove(root + "/usr/share/updraft/assets/scenes/main.json");
    EXPECT_EQ(Shell(run), 3);
    EXPECT_NE(ReadTextFile(log).find(root + "/usr/share/updraft/assets/scenes/main.json"), std::string::npos)
        << ReadTextFile(log);
    fs::remove_all(dir);
}
