// The browser build in headless Chromium (tests/web/check_page.mjs plays it),
// its pictures checked against the same scene and script replayed here; and
// the page as a phone's installed app (tests/web/check_app.mjs).
// scripts/test builds the page and names its folder in UPDRAFT_WEB_BUILD.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/app/InputScript.h"
#include "platform/app/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SkyRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "support/RunGame.h"
#include "support/PictureChecks.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// As check_page.mjs plays them.
constexpr int PortraitW = 720, PortraitH = 1280, PortraitFrames = 150;
constexpr float Dt = 1.0f / 60.0f;
constexpr uint32_t Seed = 11;

std::string SourceDir() { return fs::path(TestEngine::AssetsDir()).parent_path().string(); }

// Replays the page's scene, script and frames without a window, at its size.
struct Replay {
    TestEngine t{false};
    InputScript script;
    UiLayout layout;
    Replay(int width, int height, const std::string& scriptText, int frames) {
        Random::Seed(Seed);
        Screen::SetSize(width, height);
        t.engine().LoadScene(TestEngine::AssetsDir() + "/scenes/main.json");
        t.engine().AddSystem(&layout);  // the UI where the page draws it
        UiLayout::Apply(Screen::Size());
        EXPECT_EQ(script.Parse(scriptText, "first_stage.txt"), "");
        t.engine().SetInputPump([this] { script.Apply(t.engine().GetClock().TimePrecise(), t.engine().GetInput()); });
        t.Frames(frames, Dt);
    }
    const Gradient& Sky() const { return Camera::Main()->GetNode()->GetComponent<SkyRenderer>()->m_gradient; }
};

// Runs one of tests/web/ on the page's build into `out` (with a file for it,
// if any); its log when it fails.
std::string RunPageCheck(const std::string& script, const std::string& build, const std::string& out,
                         const std::string& file = std::string()) {
    const std::string cmd = "node '" + SourceDir() + "/tests/web/" + script + "' '" + build + "' '" + out + "'" +
                            (file.empty() ? std::string() : " '" + file + "'") + " >'" + out + "/log.txt' 2>&1";
    return std::system(cmd.c_str()) == 0 ? "" : ReadTextFile(out + "/log.txt");
}

// The page's build that scripts/test names, or a skip.
class BrowserPage : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("UPDRAFT_WEB_BUILD");
        if (!dir || !*dir) GTEST_SKIP() << "UPDRAFT_WEB_BUILD is not set: scripts/test builds the page and checks it";
        build = dir;
    }
    std::string build;
};

}  // namespace

TEST_F(BrowserPage, PlaysTheFirstStageInPortraitAndLandscapeAndKeepsTheSave) {
    const std::string out = TestEngine::MakeTempDir("updraft-page");
    const std::string firstStage = ReadTextFile(SourceDir() + "/tests/web/first_stage.txt");
    // The desktop records a run for the page to play from its address: the
    // first stage's touches of the first nine seconds, then a glide into the ground.
    std::string firstTouches;
    {
        InputScript all;
        ASSERT_EQ(all.Parse(firstStage, "first_stage.txt"), "");
        for (const auto& a : all.Actions())
            if (a.time < 9.0) firstTouches += std::to_string(a.time) + (a.kind == InputScript::Action::Press ? " press\n" : " release\n");
    }
    std::ofstream(out + "/touches.txt") << firstTouches;
    const GameRun desktop = RunGame({"--headless", "--seed", "11", "--data-dir", out + "/desktop", "--input", out + "/touches.txt",
                                     "--seconds", "11.5", "--save-replay", out + "/desktop.replay"});
    ASSERT_EQ(desktop.status, 0) << desktop.err;
    ASSERT_EQ(RunPageCheck("check_page.mjs", build, out, out + "/desktop.replay"), "");

    // The other way round: the page's replay of its first stage plays on the
    // desktop to where the page's own report left it.
    {
        const GameRun r = RunGame({"--headless", "--data-dir", out + "/desktop", "--replay", out + "/stage.replay", "--report", "-"});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json played = nlohmann::json::parse(r.out);
        const nlohmann::json page = nlohmann::json::parse(ReadTextFile(out + "/stage.json"));
        for (const char* field : {"outcome", "rings", "gems", "multiplier"}) EXPECT_EQ(played[field], page[field]) << field;
        EXPECT_EQ(played["hero"]["pos"], page["hero"]["pos"]) << "the page's flight and the desktop's part ways";
        const nlohmann::json desktopPlayed = nlohmann::json::parse(ReadTextFile(out + "/replay.json"))["replay"]["played"];
        EXPECT_EQ(desktopPlayed["outcome"], "crashed") << "the desktop's run ends in the ground";
        EXPECT_GT(desktopPlayed["rings"].get<int>(), 0);
    }

    // Portrait, 150 frames into the first stage: sky, hero and text where the
    // same run without a window puts them. (One engine at a time.)
    {
        const Picture shot = LoadPicture(out + "/portrait.png");
        ASSERT_EQ(shot.width, PortraitW);
        ASSERT_EQ(shot.height, PortraitH);

        Replay portrait(PortraitW, PortraitH, firstStage, PortraitFrames);
        TestEngine& t = portrait.t;
        const Camera* cam = Camera::Main();
        ASSERT_NE(cam, nullptr);
        const glm::vec2 screen(PortraitW, PortraitH);

        EXPECT_EQ(CheckSky(shot, portrait.Sky()), "");

        const Node* body = t.scene().FindByPath("Hero/Body");
        ASSERT_NE(body, nullptr);
        const glm::vec3 torso = body->Position() + body->Up() * 0.3f;
        const glm::vec3 p = cam->WorldToScreenPoint(torso, screen);
        ASSERT_GT(p.z, 0.0f);
        EXPECT_GE(WarmShare(shot, glm::vec2(p)), 0.6f) << "no hero at (" << p.x << ", " << p.y << ")";

        // Every white label the scene shows is lettered on the page.
        std::vector<TextLabel*> labels;
        t.scene().FindComponents<TextLabel>(labels);
        for (const TextLabel* label : labels) {
            UiRect* rect = label->GetNode()->GetComponent<UiRect>();
            const glm::vec4 c = label->m_color;
            if (label->m_text.empty() || !rect || std::min({c.x, c.y, c.z}) < 0.95f || c.w < 0.95f) continue;
            const UiRect::Box box = rect->ScreenBox(screen);
            EXPECT_EQ(CheckLettering(shot, box.min, box.max, static_cast<int>(label->m_text.size())), "")
                << label->GetNode()->Path() << ": \"" << label->m_text << "\" at " << box.min.x << "," << box.min.y << " to " << box.max.x << "," << box.max.y;
        }
    }

    // Landscape: at the end of the first stage (the ring counter) and after a
    // real touch's crash (game over, once it has come up) a window's white
    // card stands in the middle over the dimmed stage.
    for (const char* name : {"stage", "touch"}) {
        const Picture wide = LoadPicture(out + "/" + name + ".png");
        ASSERT_EQ(wide.width, 1280) << name;
        ASSERT_EQ(wide.height, 720) << name;
        const nlohmann::json windows = nlohmann::json::parse(ReadTextFile(out + "/" + name + ".json")).value("windows", nlohmann::json::array());
        if (std::string(name) == "stage") {
            EXPECT_EQ(windows, nlohmann::json::array({"RingCounter"}));
        }
        if (windows.empty()) {
            continue;
        }
        // The card's middle column, its captions and buttons included: mostly white in every window.
        EXPECT_GT(wide.Share({560.0f, 200.0f}, {720.0f, 650.0f}, IsWhite), 0.4f) << name << ": no window's card";
        EXPECT_LT(wide.Share({0.0f, 200.0f}, {250.0f, 600.0f}, IsWhite), 0.05f) << name << ": white beside the card";
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(out);  // kept to look at otherwise
}

// Installed, offline, updated and held as a phone, upright and turned: the
// script checks what the page does; here, that the pictures of the installed
// start are the phone's whole screen (at half its pixels).
TEST_F(BrowserPage, InstallsStartsOfflineTakesAnUpdateAtTheNextStartAndFitsAPhone) {
    const std::string out = TestEngine::MakeTempDir("updraft-app");
    ASSERT_EQ(RunPageCheck("check_app.mjs", build, out), "");
    for (const auto& [name, w, h] : {std::tuple{"installed-portrait", 585, 1266}, std::tuple{"installed-landscape", 1266, 585}}) {
        const Picture shot = LoadPicture(out + "/" + name + ".png");
        EXPECT_EQ(shot.width, w) << name;
        EXPECT_EQ(shot.height, h) << name;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(out);
}
