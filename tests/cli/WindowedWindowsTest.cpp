#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/LevelManager.h"
#include "platform/render/Screen.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiRect.h"
#include "support/FlightBot.h"
#include "support/PictureChecks.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace fs = std::filesystem;

namespace {


struct Case {
    const char* name;
    int width, height;
    int stage;  // of level 1
    bool dev;
    std::function<void(FlightBot&)> play;
    const char* window;  // the top window it ends on, by node name
    const char* card;    // the node whose box must show the window's white card
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " " << c.width << "x" << c.height; }

class WindowedWindows : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (!HaveXvfb()) {
            if (ToolsExpected()) FAIL() << "xvfb-run is missing although scripts/setup installs xvfb";
            GTEST_SKIP() << "xvfb-run is missing (scripts/setup installs xvfb): the windows are not checked";
        }
        dir = TestEngine::MakeTempDir("updraft-windows");
    }
    void TearDown() override {
        Screen::SetSize(1280, 720);
        if (!dir.empty()) fs::remove_all(dir);
    }
    std::string dir;
};

// The bot plays to the window in-process, which also says where the card
// lies on the screen; the game replays the bot's script in a window.
TEST_P(WindowedWindows, TheWindowDrawsItsCard) {
    const Case& c = GetParam();
    Screen::SetSize(c.width, c.height);
    std::string script;
    double seconds = 0.0;
    UiRect::Box card;
    {
        TestEngine t;
        t.engine().GetClock().SetDevelopmentBuild(c.dev);
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        ASSERT_EQ(LevelManager::Instance()->StartAt(1, c.stage), "");
        FlightBot bot(t);
        bot.Wait(1.0);
        c.play(bot);
        Window* top = UIProc::Instance()->TopWindow();
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(top->GetNode()->Name(), c.window);
        Node* back = t.scene().FindByPath(c.card);
        ASSERT_NE(back, nullptr) << c.card;
        card = back->GetComponent<UiRect>()->ScreenBox(Screen::Size());
        script = bot.Script();
        seconds = bot.Now();
    }
    std::ofstream(dir + "/input.txt") << script;
    const std::string shot = dir + "/shot.png";
    const std::string cmd = WindowedGameCommand(
        "--seed 1 --dt 0.016666668 --max-fps 0 --level 1 --stage " + std::to_string(c.stage) + (c.dev ? " --dev" : "") +
            " --input '" + dir + "/input.txt' --seconds " + std::to_string(seconds) + " --width " +
            std::to_string(c.width) + " --height " + std::to_string(c.height) + " --data-dir '" + dir +
            "/data' --screenshot '" + shot + "'",
        dir + "/stderr.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << ReadTextFile(dir + "/stderr.txt");
    const Picture p = LoadPicture(shot);
    ASSERT_FALSE(p.rgb.empty()) << "no screenshot " << shot;
    ASSERT_EQ(p.width, c.width);

    // The card is white with dark lettering and coloured buttons on it: much
    // of its box white, not all of it.
    const float white = p.Share(card.min, card.max, IsWhite);
    EXPECT_GT(white, 0.35f) << "no card where the " << c.window << " window's card lies";
    EXPECT_LT(white, 0.97f) << "the " << c.window << " card shows nothing on it";
    // Beside a window's card the stage shows (dimmed), not white.
    const UiRect::Box left{{0.0f, card.min.y}, {card.min.x * 0.8f, card.max.y}};
    if (left.max.x > 8.0f) {
        EXPECT_LT(p.Share(left.min, left.max, IsWhite), 0.05f) << "white beside the card";
    }
}

const Case Cases[] = {
    {"game_over_portrait", 360, 640, 1, true,
     [](FlightBot& b) {
         b.Tap();
         b.Wait(5.0);
     },
     "GameOver", "UI/GameOver/Panel/Card/Back"},
    {"ring_counter", 640, 360, 0, false,
     [](FlightBot& b) {
         b.FlyStage(90);
         b.Wait(2.0);
     },
     "RingCounter", "UI/RingCounter/Panel/Card/Back"},
    {"win", 640, 360, 2, false,
     [](FlightBot& b) {
         b.FlyStage(90);
         b.Wait(4.0);
     },
     // The skin offer lies over the win window's card while a skin is locked.
     "SkinUnlockPanel", "UI/GameWin/Panel/Card/Back"},
    {"rate", 640, 360, 0, false,
     [](FlightBot& b) {
         b.Click("UI/MainMenu/Settings/Settings");
         b.Click("UI/MainMenu/Settings/Panel/RateUs");
         b.Wait(1.0);
     },
     "RateUS", "UI/RateUS/Panel/Card/Back"},
};

INSTANTIATE_TEST_SUITE_P(Shipped, WindowedWindows, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
