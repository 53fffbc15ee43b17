/*
 * Plays rewarded videos through the ad service and checks what the game hears and when. Scripted
 * cases run step by step against simulated time, while debug log lines, listener calls and rewards
 * all go into one list, so their relative order is tested too. Impression events and the stored
 * counter are compared afterwards. A second fixture loads the real main scene to check that sound
 * and haptics stop during a video and return as the player had them.
 */
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/CoreConfig.h"
#include "data/SoundsMan.h"
#include "data/Vibro.h"
#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"
#include "data/Stats.h"
#include "data/TimerCall.h"
#include "platform/app/DebugLog.h"
#include "platform/services/EventRecorder.h"
#include "platform/services/ServiceSettings.h"
#include "platform/ui/UiInput.h"
#include "services/ADs.h"
#include "support/TestEngine.h"

namespace {

// One showing of rewarded videos as a script, and what the game hears, in order.
struct AdCase {
    const char* name;
    std::vector<const char*> steps;  // init | dev | show <tag> | wait <s> | close | fill <rate> | video <file>
    std::vector<const char*> heard;  // "ID" stands for the logged ad unit
    int impressions;                 // "AdImpression" events, counted 1, 2, ...
};
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

class RewardedAds : public ::testing::TestWithParam<AdCase> {
protected:
    void SetUp() override {
        // Widget clicks go through the engine's input, so the ui must be attached before a close
        // step can find its button.
        ui.Attach(t.engine().GetInput());
        t.scene().CreateNode("TimerCall")->AddComponent<TimerCall>();
        ServiceSettings s = ServiceSettings::Get();
        s.adNetwork = ServiceSettings::AdNetwork{};  // 0.5 s to start, 1.5 s to load, 8 s clips closable after 3 s
        ServiceSettings::Set(s);
        // Only lines that begin with one of these headings are kept; other log output would make
        // the expected lists depend on unrelated messages. The id is stored because the listener
        // captures this fixture and must be removed before it goes away.
        m_log = DebugLog::AddListener([this](const std::string& line) {
            for (const char* heading : {"REW", "INIT AD SDK", "CHECK FAILED", "FAILED TO DISPLAY", "onRewarded"})
                if (line.rfind(heading, 0) == 0) heard.push_back(line);
        });
        // Both listeners write to the same list as the log, which is how a case can demand that
        // "REW SHOWN" comes before "shown".
        ADs::AddShownListener([this](bool rewarded) { heard.push_back(rewarded ? "shown" : "shown, not rewarded"); });
        ADs::AddHiddenListener([this](bool rewarded) { heard.push_back(rewarded ? "hidden" : "hidden, not rewarded"); });
    }
    void TearDown() override {
        ui.Detach(t.engine().GetInput());
        DebugLog::RemoveListener(m_log);
        ServiceSettings::Reset();
    }
    // Runs one script line: a verb and at most one argument. A verb that is not known changes
    // nothing, so a misspelt step shows only through the heard list.
    void Step(const std::string& step) {
        std::istringstream words(step);
        std::string verb, arg;
        words >> verb >> arg;
        if (verb == "init") {
            ADs::Init(ADType::Rewarded, false);
        } else if (verb == "dev") {
            t.engine().GetClock().SetDevelopmentBuild(true);
        } else if (verb == "show") {
            // The tag is captured by value because the reward usually arrives long after this step
            // has returned. The result line is added after the call, so a reward listed before it
            // was given during the call.
            const bool shown = ADs::ShowRewardedVideo([this, arg](int v) { heard.push_back("reward " + arg + " " + std::to_string(v)); });
            heard.push_back("show " + arg + " -> " + (shown ? "true" : "false"));
        } else if (verb == "wait") {
            // RunUntil takes a point in engine time, so the wait is added to the present time.
            t.RunUntil(t.engine().GetClock().TimePrecise() + std::stod(arg));
        } else if (verb == "close") {
            // The click has to find the button; a close step before the clip may be closed fails
            // here.
            ASSERT_TRUE(t.engine().GetInput().ClickWidget("RewardedVideo/Close"));
        } else {
            // Fill rate and video are changed in the live settings, so the place of such a step in
            // the script matters: "fill 0" comes before init to make the first load fail.
            ServiceSettings s = ServiceSettings::Get();
            if (verb == "fill") s.adNetwork.fillRate = std::stof(arg);
            if (verb == "video") s.adNetwork.video = arg;
            ServiceSettings::Set(s);
        }
    }
    // The log shows the ad unit with its first 12 characters replaced by four stars, and this
    // builds the same form. substr throws if the id is shorter than 12.
    static std::string Id() { return "****" + CoreConfig::RewardedAdUnitId().substr(12); }

    TestEngine t;
    UiInput ui;
    std::vector<std::string> heard;
    int m_log = 0;
};

TEST_P(RewardedAds, TheGameHearsTheVideosEventsInOrder) {
    const AdCase& c = GetParam();
    for (const char* step : c.steps) Step(step);
    std::vector<std::string> expected;
    for (std::string line : c.heard) {
        // Only the first "ID" in a line is replaced. The search is case-sensitive, so words such
        // as "hidden" are left alone.
        if (const size_t at = line.find("ID"); at != std::string::npos) line.replace(at, 2, Id());
        expected.push_back(line);
    }
    EXPECT_EQ(heard, expected);
    std::vector<int> counters, wanted;
    for (const auto& e : EventRecorder::Reported())
        if (e.name == "AdImpression") {
            EXPECT_EQ(e.params["ad_type"], "rewarded");
            counters.push_back(e.params["counter"].get<int>());
        }
    // The counters must run 1, 2, ... without gaps or repeats; with two impressions the wanted
    // list is 1, 2.
    for (int i = 1; i <= c.impressions; ++i) wanted.push_back(i);
    EXPECT_EQ(counters, wanted);
    // The stored count must agree with the events. A clip closed early adds to neither.
    EXPECT_EQ(Stats::Instance().GetParamInt("ad_impr_rewarded", 0), c.impressions);
}

const char* const kInit = "INIT AD SDK COMPLETED >> SdkConfiguration(initialized: True, country: ZZ)";

// Waits follow the set times. Starting takes 0.5 s and loading 1.5 s, so the first video is ready
// at 2.0 s and "wait 2.5" is enough, while "wait 1" falls between the two. Closing after 4 s is
// past the 3 s limit but short of the 8 s clip, so no reward comes; 8.5 or 9 s earns one. The
// reward is logged when the clip ends, but the game's callback runs after the close, just before
// "hidden", and gets 0.
INSTANTIATE_TEST_SUITE_P(
    Showings, RewardedAds,
    ::testing::Values(
        AdCase{"no_video_before_the_first_load",
               {"init", "show a", "wait 1", "show b", "wait 2"},
               {"show a -> false", kInit, "show b -> false", "REW Loaded ID"},
               0},
        AdCase{"an_early_close_gives_shown_and_hidden_only",
               {"init", "wait 2.5", "show a", "wait 4", "close", "wait 2"},
               {kInit, "REW Loaded ID", "show a -> true", "REW SHOWN ID", "shown", "REW Closed ID", "hidden",
                "REW Loaded ID"},
               0},
        AdCase{"a_watched_video_rewards_once_before_hidden",
               {"init", "wait 2.5", "show a", "wait 9", "close", "wait 2", "show b", "wait 8.5", "close", "wait 0.1"},
               {kInit, "REW Loaded ID", "show a -> true", "REW SHOWN ID", "shown",
                "REW ID > Reward(label: crystals, amount: 1)", "onRewardedCompleted", "REW Closed ID",
                "onRewardedClosed", "reward a 0", "hidden", "REW Loaded ID", "show b -> true", "REW SHOWN ID", "shown",
                "REW ID > Reward(label: crystals, amount: 1)", "onRewardedCompleted", "REW Closed ID",
                "onRewardedClosed", "reward b 0", "hidden"},
               2},
        AdCase{"two_load_failures_schedule_two_retries",
               {"fill 0", "init", "wait 6", "fill 1", "wait 4"},
               {kInit, "REW FAILED ! ID >err: 204", "CHECK FAILED LOAD", "REW FAILED ! ID >err: 204",
                "CHECK FAILED LOAD", "REW Loaded ID"},
               0},
        AdCase{"a_second_init_is_ignored", {"init", "init", "wait 3"}, {kInit, "REW Loaded ID"}, 0},
        AdCase{"a_video_asked_for_while_one_plays_is_refused",
               {"init", "wait 2.5", "show a", "wait 1", "show b", "wait 8", "close", "wait 0.1"},
               {kInit, "REW Loaded ID", "show a -> true", "REW SHOWN ID", "shown", "show b -> false",
                "REW ID > Reward(label: crystals, amount: 1)", "onRewardedCompleted", "REW Closed ID",
                "onRewardedClosed", "reward a 0", "hidden"},
               1},
        AdCase{"a_video_that_cannot_be_shown_loads_the_next_at_once",
               {"init", "wait 2.5", "video ads/missing.json", "show a", "wait 2"},
               {kInit, "REW Loaded ID", "show a -> true", "FAILED TO DISPLAY ID >err: -5203", "REW Loaded ID"},
               0},
        AdCase{"a_development_build_rewards_during_the_call", {"dev", "show a"}, {"reward a 0", "show a -> true"}, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Runs with the real scene because the muting is done by the game, not by the ad service alone.
class RewardedAdsInTheGame : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a test can run it again on a restarted engine.
    void Start() {
        ServiceSettings::Set(ServiceSettings{});
        ui.Attach(t.engine().GetInput());
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        ADs::Init(ADType::Rewarded, false);
        // An absolute engine time, not a duration: it leaves the first video 0.5 s to spare after
        // starting and loading.
        t.RunUntil(2.5);
    }
    void TearDown() override {
        ui.Detach(t.engine().GetInput());
        ServiceSettings::Reset();
    }
    TestEngine t;
    UiInput ui;
};

TEST_F(RewardedAdsInTheGame, TheGameIsSilentWhileAVideoPlaysAndGetsThePlayersSettingsBackAfter) {
    // The muted pass catches code that simply switches everything back on after a video instead of
    // restoring the player's choice.
    for (const bool playerMuted : {false, true}) {
        SCOPED_TRACE(playerMuted ? "the player has muted the sound" : "sound on");
        // Both the stored choice and the live state are set, so they agree before the video
        // starts.
        Stats::Instance().muteSFX(playerMuted);
        Stats::Instance().muteVibro(playerMuted);
        SoundsMan::MuteSFX(playerMuted);
        Vibro::Mute(playerMuted);
        int rewards = 0;
        ASSERT_TRUE(ADs::ShowRewardedVideo([&](int) { ++rewards; }));
        t.Frames(2);
        EXPECT_TRUE(SoundsMan::IsMuted());
        EXPECT_FALSE(Haptics::IsEnabled());
        EXPECT_TRUE(Audio::IsSuspended());
        // Play reports false for a sound that was not started.
        EXPECT_FALSE(SoundsMan::Play("ring", 0.0f));
        // 8.5 s covers the whole 8 s clip, so closing it earns the reward.
        t.RunUntil(t.engine().GetClock().TimePrecise() + 8.5);
        ASSERT_TRUE(t.engine().GetInput().ClickWidget("RewardedVideo/Close"));
        t.Frames(2);
        // The count starts from zero in each pass, so a callback that ran twice would show as 2.
        EXPECT_EQ(rewards, 1);
        EXPECT_EQ(SoundsMan::IsMuted(), playerMuted);
        EXPECT_EQ(Haptics::IsEnabled(), !playerMuted);
        EXPECT_FALSE(Audio::IsSuspended());
        // Loading takes 1.5 s; without this wait the second pass would find no video to show.
        t.RunUntil(t.engine().GetClock().TimePrecise() + 2.0);  // the next video loads
    }
}

// A new engine is a new run of the application: its game hears the videos
// as the first one's did.
TEST_F(RewardedAdsInTheGame, TheGameOfANewEngineHearsTheVideosToo) {
    // The ui is attached to the old engine's input and has to let go before Restart replaces that
    // engine; Start attaches it to the new one.
    ui.Detach(t.engine().GetInput());
    t.Restart();
    Start();
    // Sound is switched on first, so that being muted afterwards can only come from the video.
    SoundsMan::MuteSFX(false);
    ASSERT_TRUE(ADs::ShowRewardedVideo([](int) {}));
    t.Frames(2);
    EXPECT_TRUE(SoundsMan::IsMuted()) << "the game heard the video come on";
}

}  // namespace
