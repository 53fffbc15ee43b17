/*
 * Plays the shipped main scene and checks what its interface shows and does: the stage bar, ring
 * count, settings switches, rate prompt, debug label, and the pause, game-over and ring-counter
 * windows. A test loads the scene, starts a stage of level 1 through LevelManager, works the
 * windows by calls or clicks, runs frames so the changes take effect, then reads nodes, labels and
 * clocks back. Tests on the ShippedUi fixture keep one TestEngine and may start the scene several
 * times in it; the plain tests make a new engine for each case, so nothing carries over between
 * cases.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "game/RingCounter.h"
#include "hero/Hero.h"
#include "platform/app/DebugLog.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "support/FakeDeviceClock.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"
#include "ui/GameUI.h"
#include "ui/ProgressBar.h"
#include "ui/UIProc.h"
#include "ui/Window.h"
#include "ui/WndGameOver.h"
#include "ui/WndPause.h"
#include "ui/WndRateUS.h"

namespace {

// The shipped main scene with its UI, started at a stage of level 1.
class ShippedUi : public ::testing::Test {
protected:
    // The build kind is set before the scene loads, so that whatever reads it during the load sees
    // the right one. A second call loads the scene again in the same engine and replaces `ui` and
    // `hud`; pointers taken from the earlier load must not be used after it. The function is void
    // because the ASSERT macros need that, and a failed one leaves only this function, not the
    // test that called it.
    void Start(int stage = 0, bool dev = false) {
        t.engine().GetClock().SetDevelopmentBuild(dev);
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        ASSERT_EQ(LevelManager::Instance()->StartAt(1, stage), "");
        t.Frames(1);
        ui = UIProc::Instance();
        ASSERT_NE(ui, nullptr);
        hud = ui->m_gameUI.Get();
        ASSERT_NE(hud, nullptr);
    }

    TestEngine t;
    // Both pointers are borrowed from the loaded scene, not owned, and are null until Start has
    // run.
    UIProc* ui = nullptr;
    GameUI* hud = nullptr;
};

TEST_F(ShippedUi, TheStageBarShowsASlotPerStageFilledUpToTheCurrentOne) {
    Start();
    ProgressBar* bar = hud->m_progressBar.Get();
    ASSERT_NE(bar, nullptr);
    const int slots = static_cast<int>(bar->m_SubLevelsImage.size());
    ASSERT_EQ(slots, 5);
    struct Case {
        int count, complete;
    };
    // `complete` is also the index of the current stage, so its fill is on as well. With {3, 2},
    // slots 0 to 2 show, fills 0 and 1 have the complete colour, fill 2 has the current one, and
    // slots 3 and 4 are off.
    for (const Case& c : std::vector<Case>{{3, 0}, {3, 2}, {4, 1}, {1, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + " stages, " + std::to_string(c.complete) + " done");
        bar->Reset(c.count, c.complete);
        for (int i = 0; i < slots; ++i) {
            Node* slot = bar->m_SubLevelsImage[i].Get();
            Node* fill = slot->Child(0);
            // ActiveSelf reads a node's own switch, so a fill is checked on its own, whether or
            // not its slot is showing.
            EXPECT_EQ(slot->ActiveSelf(), i < c.count) << "slot " << i;
            EXPECT_EQ(fill->ActiveSelf(), i <= c.complete) << "fill " << i;
            if (i <= c.complete) {
                const Color want = i < c.complete ? bar->m_colComplete : bar->m_colCurrent;
                EXPECT_EQ(fill->GetComponent<Image>()->color(), want) << "fill " << i;
            }
        }
    }
    // More stages than slots: refused, the bar keeps its look.
    bar->Reset(2, 1);
    bar->Reset(slots, 3);
    EXPECT_TRUE(bar->m_SubLevelsImage[1]->ActiveSelf());
    EXPECT_FALSE(bar->m_SubLevelsImage[2]->ActiveSelf());
}

// The label's text is kept up to date even while it is hidden: with 3 rings required, the third
// switches the label off and the mark on, and the label still has to read "3/3".
TEST_F(ShippedUi, TheRingCountGivesWayToTheMarkAtTheRequiredCount) {
    Start();
    const int required = RingCounter::GetRingsCount();
    // With more than one ring required, the four counts below are all different and `required - 1`
    // is not zero.
    ASSERT_GT(required, 1) << "the first stage asks for rings";
    TextLabel* count = hud->m_RingCount.Get();
    for (int rings : {0, required - 1, required, required + 1}) {
        SCOPED_TRACE(std::to_string(rings) + " rings");
        Stats::Instance().rings(rings);
        hud->Rings(rings);
        const bool enough = rings >= required;
        EXPECT_EQ(hud->m_RingComlete->ActiveSelf(), enough);
        EXPECT_EQ(count->GetNode()->ActiveSelf(), !enough);
        EXPECT_EQ(count->text(), std::to_string(rings) + "/" + std::to_string(required));
    }
}

// Stages count from 0 and level 1 has three, so stage 2 is the last. The two level labels belong
// to the level, not the stage, and so read the same on all three.
TEST_F(ShippedUi, TheHudCountsRingsOnEveryStageButTheLastAndCrystalsOnTheLast) {
    for (int stage : {0, 1, 2}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Start(stage);
        const bool last = stage == 2;
        EXPECT_EQ(hud->m_gemIcon->ActiveSelf(), last);
        EXPECT_EQ(hud->m_RingIcon->ActiveSelf(), !last);
        EXPECT_EQ(hud->m_txtCurrentLevel->text(), "1");
        EXPECT_EQ(hud->m_txtNextLevel->text(), "2");
    }
}

// A close on day 0, 1 or 2 lets the prompt come back the next day; a later
// close or a rating, never.
TEST(RatePrompt, ComesBackByTheDayRule) {
    // Both days count from the first launch, not from each other: {2, false, 3, true} closes the
    // prompt on day 2 and finds it back on day 3.
    struct Case {
        int closeDay;
        bool rate;  // rated instead of closed
        int laterDay;
        bool shows;
    };
    const std::vector<Case> cases = {
        {0, false, 0, false}, {0, false, 1, true},   {1, false, 1, false}, {1, false, 2, true},
        {2, false, 3, true},  {3, false, 4, false},  {3, false, 40, false}, {0, true, 1, false},
        {0, true, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.closeDay) + (c.rate ? " rated" : " closed") + ", asked on day " +
                     std::to_string(c.laterDay));
        // Declared before the engine, so it is in place when the engine starts and is destroyed
        // after it.
        FakeDeviceClock device{{1715335200.0}, 3'600'000};  // 2024-05-10 10:00, up an hour
        TestEngine fresh;
        fresh.engine().LoadScene(fresh.engine().AssetPath("scenes/main.json"));
        fresh.Frames(1);
        WndRateUS* rate = UIProc::Instance()->m_wndRateUS.Get();
        ASSERT_NE(rate, nullptr);
        // Wall time and uptime move by the same span, 86,400 s or 86,400,000 ms a day, as on a
        // real device. The frame lets the engine take in the new time; zero days just runs that
        // frame.
        auto passDays = [&](int days) {  // the device's own time goes on; the trusted clock follows it
            device.now = device.now.AddSeconds(86400.0 * days);
            device.uptimeMillis += 86'400'000LL * days;
            fresh.Frames(1);
        };
        passDays(c.closeDay);
        ASSERT_EQ(Stats::Instance().DaysFromStart(), c.closeDay);
        ASSERT_TRUE(UIProc::Instance()->ShowRateUS(true));
        if (c.rate) {
            rate->onClickRate(3);
            rate->onClickRateUS();
        } else {
            rate->onClickClose();
        }
        EXPECT_FALSE(rate->IsVisible());
        // Only the difference is added, since the close day has already passed: closed on day 3
        // and asked on day 40 moves the clock 37 days more.
        passDays(c.laterDay - c.closeDay);
        EXPECT_EQ(UIProc::Instance()->ShowRateUS(true), c.shows);
    }
}

// The settings switches are kept in the save and applied at the next launch.
TEST_F(ShippedUi, SoundAndVibrationSwitchesSurviveARestart) {
    struct Case {
        bool sound, vibration;  // muted
    };
    // All four combinations run on one data folder, so each case begins with the switches the case
    // before it left in the save.
    for (const Case& c : std::vector<Case>{{true, false}, {false, true}, {true, true}, {false, false}}) {
        SCOPED_TRACE(std::string("sound muted ") + (c.sound ? "yes" : "no") + ", vibration muted " + (c.vibration ? "yes" : "no"));
        Start();
        // The toggle is looked up at each call because a restart replaces the nodes. EXPECT is
        // used since ASSERT cannot stand in a lambda that returns a value.
        auto toggle = [&](const char* name) {
            Node* n = t.scene().FindByPath(std::string("UI/MainMenu/Settings/Panel/") + name);
            EXPECT_NE(n, nullptr) << name;
            return n ? n->GetComponent<Toggle>() : nullptr;
        };
        // The first click is made even if the switch already stands as wanted, so the click
        // handler runs in each case; a second click puts it right if needed. With the switch off
        // and off wanted, it goes on and then off again.
        toggle("Sound")->Click();
        if (toggle("Sound")->isOn() != c.sound) toggle("Sound")->Click();
        toggle("Vibration")->Click();
        if (toggle("Vibration")->isOn() != c.vibration) toggle("Vibration")->Click();
        // Both live states are set to the opposite of what is wanted, so the checks after the
        // restart pass only if the launch itself applies the saved switches. This has to come
        // after the clicks, which may change the same states.
        SoundsMan::MuteSFX(!c.sound);  // what the game had before a launch
        Vibro::Mute(!c.vibration);
        t.engine().Quit();
        t.Restart();
        Start();
        EXPECT_EQ(SoundsMan::IsMuted(), c.sound);
        EXPECT_EQ(Haptics::IsEnabled(), !c.vibration);
        EXPECT_EQ(toggle("Sound")->isOn(), c.sound);
        EXPECT_EQ(toggle("Vibration")->isOn(), c.vibration);
    }
}

// Launch messages are already in the label, so the loop tops it up to 35 lines instead of writing
// 35 of its own. Each line ends in a newline, which is why newlines are counted; the next line
// clears the label and stands alone.
TEST_F(ShippedUi, TheDebugLabelStartsAfreshAtItsThirtySixthLine) {
    Start(0, true);
    TextLabel* label = ui->m_txtDebug.Get();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->GetNode()->ActiveSelf()) << "a development build shows the debug label";
    EXPECT_NE(label->text().find("FIRST launch: True"), std::string::npos);
    int n = 0;
    while (ui->m_txtDebugLines < 35) DebugLog::Write("line " + std::to_string(n++));
    EXPECT_EQ(std::count(label->text().begin(), label->text().end(), '\n'), 35);
    DebugLog::Write("one more");
    EXPECT_EQ(label->text(), "one more\n");
}

// A window that counts the application's moments it hears.
class MomentWindow : public Window {
public:
    int pauses = 0, resumes = 0;
    void onAppPause() override { ++pauses; }
    void onAppResume() override { ++resumes; }
};

// The controller's list is the UI's windows, in drawing order: a window the
// list misses would never hear the application's moments.
TEST_F(ShippedUi, TheControllerListsEveryWindowOfTheUiInDrawingOrder) {
    // Only direct children of the UI node are gathered, in child order, which is the drawing
    // order. The minimum of six keeps two empty lists from passing as equal.
    Start();
    std::vector<Window*> inUi;
    Node* root = ui->GetNode();
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (Window* w = root->Child(i)->GetComponent<Window>()) inUi.push_back(w);
    std::vector<Window*> listed;
    for (const Ref<Window>& w : ui->m_windows) listed.push_back(w.Get());
    EXPECT_EQ(listed, inUi);
    EXPECT_GE(listed.size(), 6u);
}

TEST_F(ShippedUi, EveryListedWindowHearsThePauseAndTheResumeShownOrNot) {
    Start();
    Node* root = ui->GetNode();
    auto* hidden = t.scene().CreateNode("Hidden", root)->AddComponent<MomentWindow>();
    hidden->Hide();
    auto* shown = t.scene().CreateNode("Shown", root)->AddComponent<MomentWindow>();
    // Windows made by the test are not in the controller's list, so they are added by hand. The
    // counts must be exactly one: a window told twice fails as well as one not told.
    ui->m_windows.emplace_back(hidden);
    ui->m_windows.emplace_back(shown);
    t.engine().Pause();
    t.engine().Resume();
    for (MomentWindow* w : {hidden, shown}) {
        EXPECT_EQ(w->pauses, 1) << w->GetNode()->Name();
        EXPECT_EQ(w->resumes, 1) << w->GetNode()->Name();
    }
}

// The application left in mid-flight comes back to the pause window, the
// stage standing and silent behind it, until a tap on the window; left
// before the first touch, it comes back to the stage as it was.
TEST_F(ShippedUi, ARunLeftInMidFlightComesBackPausedUntilATap) {
    Start();
    Node* node = t.scene().FindByPath("UI/Pause");
    ASSERT_NE(node, nullptr);
    FlightBot bot(t);
    bot.Wait(1.0);
    t.engine().Pause();
    t.engine().Resume();
    EXPECT_FALSE(node->ActiveSelf()) << "no run was in the air";
    EXPECT_FALSE(t.engine().PlayHeld());

    // The tap starts the run, so this time the pause finds the hero in the air and the window must
    // open.
    bot.Tap();
    bot.Wait(0.5);
    ASSERT_STREQ(Game::Instance()->Outcome(), "flying");
    t.engine().Pause();
    t.engine().Resume();
    ASSERT_TRUE(node->ActiveSelf());
    EXPECT_EQ(ui->TopWindow(), node->GetComponent<WndPause>());
    EXPECT_TRUE(Audio::IsHeld());
    const glm::vec3 at = Hero::FromGame()->HeroPosition();
    const double time = t.engine().GetClock().TimePrecise();
    // Sixty frames would normally move the game clock by a second. Exact equality is right here,
    // because a held clock is not advanced at all.
    t.Frames(60);
    EXPECT_EQ(t.engine().GetClock().TimePrecise(), time);
    EXPECT_EQ(Hero::FromGame()->HeroPosition(), at);
    EXPECT_STREQ(Game::Instance()->Outcome(), "flying");

    bot.Click("UI/Pause/Dim");
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_FALSE(t.engine().PlayHeld());
    EXPECT_FALSE(Audio::IsHeld());
    t.Frames(10);
    EXPECT_GT(t.engine().GetClock().TimePrecise(), time);
    EXPECT_NE(Hero::FromGame()->HeroPosition(), at);
}

}  // namespace

// The continue offer's countdown ticks once a second as its number drops, and not with the sound off.
TEST_F(ShippedUi, TheContinueCountdownTicksEachSecondUnlessTheSoundIsOff) {
    Start(1, true);  // a video always there, so the continue and its countdown show
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted);
        SoundsMan::MuteSFX(muted);
        // The record is emptied for each pass, so that the muted pass does not find the ticks of
        // the one before.
        Audio::Recorder()->ClearRecord();
        const double opened = t.engine().GetClock().TimePrecise();
        ui->ShowGameOver(true, 0);
        // Six and a half seconds cover the whole count from 6 down to 1, with half a second to
        // spare.
        t.RunUntil(opened + 6.5);
        std::vector<double> ticks;
        for (const auto& p : Audio::Recorder()->PlayedSounds())
            if (p.clip == "tick") ticks.push_back(p.time - opened);
        if (muted) {
            EXPECT_TRUE(ticks.empty());
        } else {
            ASSERT_GE(ticks.size(), 5u) << "6, 5, 4, 3, 2, 1";
            // Five or six ticks are accepted, as the opening number may or may not tick. The
            // spacing may be off by 0.1 s, about six frames.
            EXPECT_LE(ticks.size(), 6u);
            for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 1.0, 0.1);
        }
        // The window is closed so that the next pass opens it anew with a full countdown.
        ui->m_wndGameOver->Hide();
    }
    // The last pass ends muted, so the sound is switched on again before the test ends.
    SoundsMan::MuteSFX(false);
}

namespace {

// A missing node or label gives a text that names the path, so a failed comparison shows what was
// not found instead of crashing.
std::string Text(TestEngine& t, const std::string& path) {
    Node* n = t.scene().FindByPath(path);
    const TextLabel* label = n ? n->GetComponent<TextLabel>() : nullptr;
    return label ? label->text() : "(no label at " + path + ")";
}
// The node and all its parents must be active. A path that finds nothing counts as not shown.
bool Shown(TestEngine& t, const std::string& path) {
    Node* n = t.scene().FindByPath(path);
    return n && n->ActiveInHierarchy();
}
// The shipped game, started at a stage of level 1.
void StartAt(TestEngine& t, int stage) {
    // A failed ASSERT returns only from this function, so callers check HasFatalFailure before
    // they go on.
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    ASSERT_EQ(LevelManager::Instance()->StartAt(1, stage), "");
    t.Frames(2);
}

}  // namespace

// A new level opens on the title; the menu over its later stages says the stage instead.
TEST(StageMenu, TheTitleOpensALevelAndTheMenuOverALaterStageSaysWhichStage) {
    const struct {
        // The stage counts from 0 and the caption from 1, so stage 1 reads "STAGE 2 of 3".
        int stage;
        bool title;
        const char* says;
    } cases[] = {{0, true, "LEVEL 1"}, {1, false, "STAGE 2 of 3"}, {2, false, "STAGE 3 of 3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        TestEngine t;
        StartAt(t, c.stage);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Shown(t, "UI/MainMenu"));
        EXPECT_EQ(Shown(t, "UI/MainMenu/Title/Name"), c.title);
        EXPECT_EQ(Text(t, "UI/MainMenu/Title/Level/Text"), c.says);
        EXPECT_TRUE(Shown(t, "UI/MainMenu/HowToPlay"));
        EXPECT_TRUE(Shown(t, "UI/HUD/Top/Bar")) << "the level's bar";
    }
}

// Each game-over button says what it does, and no two go to the same place:
// on a level's first stage going back to it is what restart does.
TEST(GameOverButtons, SayWhereTheyGoAndBackToStageOneOnlyFromALaterStage) {
    const struct {
        int stage;
        const char* restart;
        bool back;
    } cases[] = {{0, "RETRY STAGE 1", false}, {1, "RETRY STAGE 2", true}, {2, "RETRY STAGE 3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        TestEngine t;
        StartAt(t, c.stage);
        if (HasFatalFailure()) return;
        UIProc::Instance()->ShowMainMenu(false);
        UIProc::Instance()->ShowGameOver(false, 0);
        // Two game seconds let the window finish coming in before its buttons are read.
        t.RunUntil(t.engine().GetClock().TimePrecise() + 2.0);
        EXPECT_EQ(Text(t, "UI/GameOver/Panel/Card/Restart/Text"), c.restart);
        EXPECT_EQ(Shown(t, "UI/GameOver/Panel/Card/NoThanks"), c.back);
        if (c.back) {
            EXPECT_EQ(Text(t, "UI/GameOver/Panel/Card/NoThanks/Text"), "BACK TO STAGE 1");
        }
    }
}

// The ring counter's banner calls the stage cleared only with the rings required.
TEST(RingCounterBanner, SaysClearedOnlyWithTheRingsRequired) {
    for (const bool enough : {true, false}) {
        SCOPED_TRACE(enough);
        TestEngine t;
        StartAt(t, 0);
        if (HasFatalFailure()) return;
        UIProc::Instance()->ShowMainMenu(false);
        // At least one ring is required, so that zero rings is a real shortfall in the second
        // case.
        const int required = std::max(RingCounter::GetRingsCount(), 1);
        Stats::Instance().rings(enough ? required : 0);
        UIProc::Instance()->ShowRingCounter(Stats::Instance().rings(), required, 0.5f);
        t.RunUntil(t.engine().GetClock().TimePrecise() + 1.0);
        EXPECT_EQ(Text(t, "UI/RingCounter/Panel/Card/Banner/Text"), enough ? "STAGE CLEAR!" : "SO CLOSE!");
        EXPECT_EQ(Shown(t, "UI/RingCounter/Panel/Card/ContinuePanel/Short"), !enough) << "NOT ENOUGH RINGS";
    }
}
