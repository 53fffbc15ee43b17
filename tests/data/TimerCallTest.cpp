#include <gtest/gtest.h>

#include "data/TimerCall.h"
#include "platform/app/DebugLog.h"
#include "support/TestEngine.h"

namespace {

class TimerCallTest : public ::testing::Test {
protected:
    TestEngine t{false};
    Node* node = t.scene().CreateNode("TimerCall");
    TimerCall* timer = node->AddComponent<TimerCall>();
    int calls = 0;

    void Count() {
        TimerCall::RunLater([this] { ++calls; }, delay);
    }
    void Frame(float realSeconds) { t.engine().Frame(1.0f / 60.0f, realSeconds); }
    float delay = 0.0f;
};

TEST_F(TimerCallTest, ANegativeDelayOrAnEmptyMethodNeverCalls) {
    TimerCall::RunLater({}, 0.0f);
    delay = -0.01f;
    Count();
    t.Frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(TimerCallTest, NoDelayStillCallsOnALaterFrameAndOnlyOnce) {
    Count();
    EXPECT_EQ(calls, 0) << "not during RunLater";
    t.Frames(1);
    EXPECT_EQ(calls, 1);
    t.Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerCallTest, EachCallIsItsOwn) {
    delay = 0.5f;
    Count();
    Count();
    t.Frames(60);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimerCallTest, TheDelayIsRealTime) {
    delay = 1.0f;
    Count();
    t.engine().Frame(5.0f, 0.0f);  // game time alone does not count
    Frame(0.6f);
    EXPECT_EQ(calls, 0);
    Frame(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerCallTest, CallsEndWithTheirTimerCall) {
    delay = 0.5f;
    Count();
    node->SetActive(false);
    Count();  // dropped, and said
    EXPECT_EQ(DebugLog::Lines().size(), 1u);
    t.Frames(60);
    node->SetActive(true);
    t.Frames(60);
    EXPECT_EQ(calls, 0);

    Count();
    t.scene().Destroy(node);
    t.Frames(60);
    EXPECT_EQ(calls, 0);

    Count();  // no instance now
    t.Frames(60);
    EXPECT_EQ(calls, 0);
}

}  // namespace
