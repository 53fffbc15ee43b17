// Watch: from the ring counter the run just flown plays again behind the
// watch's overlay, at 1x or twice as fast, and the window comes back with the
// run as it ended; a tap or Back skips to it at once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSetup.h"
#include "data/Stats.h"
#include "game/Game.h"
#include "game/ReplayPlayer.h"
#include "game/RunWatch.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/services/EventRecorder.h"
#include "support/FlightBot.h"
#include "support/TestEngine.h"
#include "ui/UIProc.h"

namespace {

using Names = std::vector<std::string>;

Names Windows() { return UIProc::Instance()->VisibleWindowNames(); }

struct Stood {
    std::string outcome;
    int rings, gems;
    bool operator==(const Stood&) const = default;
};

Stood Now() { return {Game::Instance()->Outcome(), Stats::Instance().rings(), Stats::Instance().gems()}; }

class Watch : public ::testing::Test {
protected:
    // The first stage flown by the steady bot to its ring counter.
    void SetUp() override {
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        ASSERT_EQ(GameSetup::PrepareRun(), "");
        bot = std::make_unique<FlightBot>(t);
        bot->Wait(1.0);
        bot->FlyStage(40.0);
        bot->Wait(2.0);
        ASSERT_EQ(Windows(), Names{"RingCounter"});
        flown = Now();
    }
    // Frames until the window is back; how many.
    int WatchToTheEnd() {
        int frames = 0;
        while (RunWatch::Current()->Active() && frames < 5000) {
            bot->Wait(1.0 / 60.0);
            ++frames;
        }
        return frames;
    }
    TestEngine t;
    std::unique_ptr<FlightBot> bot;
    Stood flown;
};

}  // namespace

TEST_F(Watch, PlaysTheRunAgainAndGivesTheWindowBackAsItWas) {
    const size_t events = EventRecorder::Reported().size();
    bot->Click("UI/RingCounter/Panel/Card/Watch");
    ASSERT_TRUE(RunWatch::Current()->Active());
    EXPECT_EQ(Windows(), Names{"Watch"}) << "the ring counter steps aside";
    bot->Wait(3.0);
    EXPECT_EQ(Game::Instance()->Outcome(), std::string("flying")) << "the run flies again";
    EXPECT_TRUE(ReplayPlayer::Current()->Playing());
    const int frames = WatchToTheEnd();
    EXPECT_EQ(ReplayPlayer::Current()->Played().outcome, flown.outcome) << "it ends as it did";
    EXPECT_EQ(ReplayPlayer::Current()->Played().rings, flown.rings);
    EXPECT_EQ(Windows(), Names{"RingCounter"});
    EXPECT_EQ(Now(), flown);
    EXPECT_EQ(EventRecorder::Reported().size(), events) << "the watched run sends nothing";

    // Twice as fast, the same run takes about half the frames.
    bot->Click("UI/RingCounter/Panel/Card/Watch");
    bot->Click("UI/Watch/Bottom/Speed");
    EXPECT_TRUE(RunWatch::Current()->Fast());
    const int fast = WatchToTheEnd();
    EXPECT_LT(fast, frames * 0.7) << frames << " frames at 1x, " << fast << " at 2x";
    EXPECT_EQ(Now(), flown);
    EXPECT_FALSE(RunWatch::Current()->Fast()) << "the next watch starts at 1x";
}

TEST_F(Watch, ATapOrBackSkipsToTheWindow) {
    for (const char* how : {"tap", "back"}) {
        SCOPED_TRACE(how);
        bot->Click("UI/RingCounter/Panel/Card/Watch");
        bot->Wait(2.0);
        ASSERT_EQ(Game::Instance()->Outcome(), std::string("flying"));
        if (std::string(how) == "tap")
            bot->Click("UI/Watch/Skip");
        else
            t.engine().GetInput().Back();
        bot->Wait(0.1);
        EXPECT_FALSE(RunWatch::Current()->Active());
        EXPECT_EQ(Windows(), Names{"RingCounter"});
        EXPECT_EQ(Now(), flown) << "the counters as the run left them";
        bot->Wait(3.0);
        EXPECT_EQ(Game::Instance()->Outcome(), flown.outcome) << "the hero flies on no more";
    }
    // From the window on, play goes on as ever.
    bot->Click("UI/RingCounter/Panel/Card/NextPanel/Next");
    EXPECT_EQ(Windows(), Names{"MainMenu"});
}
