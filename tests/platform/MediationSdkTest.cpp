/*
 * Runs rewarded videos inside a test engine and checks what the game behind them can still see,
 * hear and receive. The fixture puts a touch surface and a canvas button behind the video, both
 * bound by name to a component that records what reaches it. Listeners append the SDK's events to
 * one list of strings, so a test compares their order and number at once. A test sets a key,
 * starts the SDK, loads and shows, and moves the engine's time forward in between. The SDK,
 * settings, sound and screen are reached through static calls, so every test sets them up afresh,
 * and the SDK and settings are reset afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/DebugLog.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/input/TouchSurface.h"
#include "platform/render/Screen.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/services/MediationSdk.h"
#include "platform/services/RewardedVideoPlayer.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiRect.h"
#include "support/TestEngine.h"

namespace {

// A key of 86 characters, which the SDK accepts; the last test starts it with a short one and gets
// an error instead.
const std::string kKey(86, 'k');
// Sixteen hex digits. The last test uses an id of the same length with other characters in it, and
// there the load fails.
const std::string kAdUnit = "0123456789abcdef";

// What reaches the game behind the video.
class GameSide : public Component {
public:
    // One entry for each call: true for a press, false for a release. A press that is let go reads
    // {true, false}.
    std::vector<bool> touches;
    int clicks = 0;
    void Touch(bool pressed) { touches.push_back(pressed); }
    void Clicked() { ++clicks; }
    // The names given here are the ones Bind looks up, so the two have to match.
    static void RegisterType() {
        TypeRegistry::Instance()
            .Register<GameSide>("MediationSdkTestGameSide")
            .Method("Touch", &GameSide::Touch)
            .Method("Clicked", &GameSide::Clicked);
    }
};

// The type must be registered before this runs, because the result of Find is used without a
// check.
MethodCall Bind(GameSide* g, const char* method) {
    MethodCall m;
    m.target = Ref<Component>(g);
    m.method = TypeRegistry::Instance().Find("MediationSdkTestGameSide")->FindMethod(method);
    return m;
}

class MediationSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, since the Bind calls below look the type up by name.
        GameSide::RegisterType();
        Screen::SetSize(1280, 720);
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        ServiceSettings::Set(ServiceSettings{});
        game = t.scene().CreateNode("GameSide")->AddComponent<GameSide>();
        t.scene().CreateNode("Touch")->AddComponent<TouchSurface>()->m_onTouch = Bind(game, "Touch");
        Node* canvas = t.scene().CreateNode("Canvas");
        // The reference resolution equals the screen size set above, and the button sits on this
        // canvas; a tap at 640, 360, the middle of the screen, is meant for it.
        canvas->AddComponent<Canvas>()->m_referenceResolution = {1280, 720};
        Node* button = t.scene().CreateNode("Continue", canvas);
        button->AddComponent<UiRect>()->m_sizeDelta = {400, 200};
        button->AddComponent<Image>();
        button->AddComponent<Button>()->m_onClick = Bind(game, "Clicked");
        ui.Attach(t.engine().GetInput());
        Listen();
    }
    // The listeners capture this fixture, so they must not outlive it; TearDown resets the SDK for
    // that. A test that calls Reset itself has to call this again to go on hearing events.
    void Listen() {
        MediationSdk::OnRewardedAdDisplayedEvent().Add([this](const std::string&) { heard.push_back("displayed"); });
        MediationSdk::OnRewardedAdReceivedRewardEvent().Add(
            [this](const std::string&, const MediationSdk::Reward& r) { heard.push_back(r.ToString()); });
        MediationSdk::OnRewardedAdHiddenEvent().Add([this](const std::string&) { heard.push_back("hidden"); });
        MediationSdk::OnRewardedAdLoadFailedEvent().Add(
            [this](const std::string&, int code) { heard.push_back("load failed " + std::to_string(code)); });
    }
    void TearDown() override {
        ui.Detach(t.engine().GetInput());
        MediationSdk::Reset();
        ServiceSettings::Reset();
    }
    // The waits give the start and the load time to finish: 0.6 s for the first, 1.6 s for the
    // second. A wrong key or ad unit is not reported here but shows up in heard.
    void StartAndLoad(const std::string& key, const std::string& adUnit = kAdUnit) {
        MediationSdk::SetSdkKey(key);
        MediationSdk::InitializeSdk();
        RunFor(0.6);
        MediationSdk::LoadRewardedAd(adUnit);
        RunFor(1.6);
    }
    Node* Video() { return t.scene().FindByName("RewardedVideo"); }
    // Also false when no video is up, so a check that something is hidden means little unless the
    // video is known to be there.
    bool Shows(const char* path) {
        Node* n = Video() ? Video()->Find(path) : nullptr;
        return n && n->ActiveInHierarchy();
    }
    // Needs a video on screen, as does Progress: neither checks for a missing node.
    std::string Countdown() { return Video()->Find("Countdown/Text")->GetComponent<TextLabel>()->text(); }
    float Progress() { return Video()->Find("Progress/Fill")->GetComponent<Image>()->fillAmount(); }
    // Goes through the input as a finger, where other presses in these tests come from the Script
    // source.
    void Tap(glm::vec2 at) {
        t.engine().GetInput().Press({Input::Source::Finger, 1}, at);
        t.engine().GetInput().Release({Input::Source::Finger, 1});
    }
    void RunFor(double s) { t.RunUntil(t.engine().GetClock().TimePrecise() + s); }

    // Declared before ui, so it is destroyed after it.
    TestEngine t{false};
    UiInput ui;
    GameSide* game = nullptr;
    std::vector<std::string> heard;
};

TEST_F(MediationSdkTest, APlayingVideoTakesTheScreenTheInputAndTheSoundUntilItIsClosed) {
    StartAndLoad(kKey);
    ASSERT_TRUE(MediationSdk::IsRewardedAdReady(kAdUnit));
    Input& input = t.engine().GetInput();
    input.Press({Input::Source::Script, 0});  // the player holds the screen as it starts
    MediationSdk::ShowRewardedAd(kAdUnit);
    ASSERT_NE(Video(), nullptr);
    EXPECT_FALSE(MediationSdk::IsRewardedAdReady(kAdUnit)) << "a shown video is used up";
    EXPECT_EQ(game->touches, (std::vector<bool>{true, false})) << "the held press is let go";
    EXPECT_TRUE(Audio::IsSuspended());
    EXPECT_EQ(Audio::Recorder()->OutputGain(), 0.0f);

    // Nothing gets through to the game: a press, a tap on its button, a scripted click, the back key.
    int backs = 0;
    // Both the handler and the fallback count, so backs stays 0 only if the video takes the back
    // key before either of them.
    input.SetBackHandler([&] { return ++backs > 0; });
    input.SetBackFallback([&] { ++backs; });
    input.Back();
    EXPECT_EQ(backs, 0);
    // The game was already told of this release when the video opened. The count below stays at 2,
    // so it does not hear of it again.
    input.Release({Input::Source::Script, 0});
    input.Press({Input::Source::Script, 0});
    input.Release({Input::Source::Script, 0});
    Tap({640, 360});
    input.ClickWidget("Canvas/Continue");
    EXPECT_EQ(game->touches.size(), 2u);
    EXPECT_EQ(game->clicks, 0);

    t.Frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"displayed"});
    EXPECT_EQ(Countdown(), "Reward in 8");
    EXPECT_FALSE(Shows("Close"));
    // The times add up from the start of the video: about 1 s here, 3.1 s after the next wait,
    // just past the close button's three seconds, and 8.1 s after the last, just past the eight of
    // the reward.
    RunFor(1.0);
    EXPECT_EQ(Countdown(), "Reward in 7");
    // One second of eight, so the bar is at 0.125; the tolerance leaves room for the length of a
    // frame.
    EXPECT_NEAR(Progress(), 1.0f / 8.0f, 0.01f);
    EXPECT_FALSE(Shows("Close"));
    RunFor(2.1);
    EXPECT_TRUE(Shows("Close")) << "the close button comes after three seconds";
    EXPECT_FALSE(Shows("RewardNote"));

    RunFor(5.0);
    EXPECT_TRUE(Shows("RewardNote"));
    EXPECT_FALSE(Shows("Countdown"));
    EXPECT_EQ(heard, (std::vector<std::string>{"displayed", "Reward(label: crystals, amount: 1)"}));

    ASSERT_TRUE(input.ClickWidget("RewardedVideo/Close"));
    t.Frames(1);
    EXPECT_EQ(Video(), nullptr);
    EXPECT_EQ(heard.back(), "hidden");
    EXPECT_FALSE(Audio::IsSuspended());
    EXPECT_EQ(Audio::Recorder()->OutputGain(), 1.0f);
    input.Press({Input::Source::Script, 0});
    EXPECT_EQ(game->touches.back(), true) << "the game has its input again";
}

// The clip's title is wider than a portrait screen at the canvas's scale.
TEST_F(MediationSdkTest, TheClipFitsTheWidthOfEveryScreen) {
    StartAndLoad(kKey);
    MediationSdk::ShowRewardedAd(kAdUnit);
    // One landscape and two portrait shapes, changed while the video plays, so the layout has to
    // follow a new size within one frame.
    for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(360, 640), glm::vec2(720, 1600)}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        t.Frames(1);
        const UiRect::Box title = Video()->Find("Clip/Title")->GetComponent<UiRect>()->ScreenBox();
        EXPECT_GE(title.min.x, 0.0f);
        EXPECT_LE(title.max.x, screen.x);
        // On the 360 wide screen the title must take up more than 180 pixels; without this a title
        // shrunk to nothing would pass.
        EXPECT_GT(title.max.x - title.min.x, screen.x * 0.5f) << "shrunk no more than it needs";
    }
}

TEST_F(MediationSdkTest, ATapOnTheCloseButtonBeforeTheEndEarnsNothing) {
    StartAndLoad(kKey);
    MediationSdk::ShowRewardedAd(kAdUnit);
    RunFor(1.0);
    t.scene().UnloadAll();  // a scene reload behind the video does not end it
    ASSERT_NE(Video(), nullptr);
    // 3.5 s in all: the close button is up, and the reward at eight seconds is still far off.
    RunFor(2.5);
    const UiRect::Box close = Video()->Find("Close")->GetComponent<UiRect>()->ScreenBox();
    Tap(close.Centre());
    // Runs to 9.5 s, past the moment the reward would have come, so a video that went on counting
    // after its close would show in heard.
    RunFor(6.0);
    EXPECT_EQ(heard, (std::vector<std::string>{"displayed", "hidden"}));
    EXPECT_EQ(Video(), nullptr);
}

TEST_F(MediationSdkTest, LoadsFillAtTheSettingsRateAndFailWithItsCode) {
    ServiceSettings s;
    // Half the loads fill, and a load that does not fill reports the code set on the next line.
    s.adNetwork.fillRate = 0.5f;
    s.adNetwork.noFillCode = -1009;
    ServiceSettings::Set(s);
    StartAndLoad(kKey);
    int filled = 0;
    // Each pass first uses up the result of the load before it, then loads again. The load in
    // StartAndLoad is counted by the first pass and the last one after the loop, which makes 201
    // loads.
    for (int i = 0; i < 200; ++i) {
        if (MediationSdk::IsRewardedAdReady(kAdUnit)) {
            ++filled;
            MediationSdk::ShowRewardedAd(kAdUnit);
            t.Frames(1);
            // Calls the handler directly, because the close button itself does not show until
            // three seconds in.
            Video()->GetComponent<RewardedVideoPlayer>()->onClickClose();
            t.Frames(1);
        }
        MediationSdk::LoadRewardedAd(kAdUnit);
        RunFor(1.6);
    }
    filled += MediationSdk::IsRewardedAdReady(kAdUnit);
    // About 100 fills are expected, with a standard deviation near 7, so these bounds lie some
    // four deviations out on either side.
    EXPECT_GT(filled, 70);
    EXPECT_LT(filled, 130);
    int failures = 0;
    for (const auto& h : heard) failures += h == "load failed -1009";
    // Every load ends in exactly one of the two ways: one lost or reported twice would break the
    // sum.
    EXPECT_EQ(failures + filled, 201);
}

TEST_F(MediationSdkTest, WrongSettingsGiveTheNetworksErrorCodes) {
    StartAndLoad("short-key");
    EXPECT_FALSE(MediationSdk::IsInitialized());
    EXPECT_EQ(heard, std::vector<std::string>{"load failed -5001"});
    MediationSdk::Reset();
    heard.clear();
    // The list then holds a single entry, which also shows that Reset dropped the earlier
    // listeners; had they stayed, the failure would be heard twice.
    Listen();
    StartAndLoad(kKey, "NOT-HEX-01234567");
    EXPECT_TRUE(MediationSdk::IsInitialized());
    EXPECT_EQ(heard, std::vector<std::string>{"load failed -5002"});
}

}  // namespace
