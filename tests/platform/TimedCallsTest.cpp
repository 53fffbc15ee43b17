/*
 * Runs delayed, repeating and held calls and a coroutine against a clock moved frame by frame, and
 * compares the frame numbers at which they ran. Ticker is registered because timed calls find
 * their method by name in the type registry; it logs the frame of each run. SetUp spends frame 1,
 * so a test's own frames start at 2, and with dt at 0.1 s delays turn into frame counts.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/TypeBuilder.h"
#include "support/TestEngine.h"

namespace {

// Writes the frame of each call or routine step.
class Ticker : public Component {
public:
    void Tick() {
        calls.push_back(Now());
        ++totalTicks;
    }
    // Static so that it can still be read after a ticker is destroyed, when the vectors are gone
    // with it. It adds up across tests, so it needs a reset before use.
    static inline int totalTicks = 0;
    void Other() { others.push_back(Now()); }
    std::vector<long> calls, others, steps;
    long Now() const { return Engine::Get().GetClock().FrameCount(); }

    // The coroutine uses its component after each wait, so it may be resumed only while that
    // component lives.
    Routine Steps() {
        steps.push_back(Now());
        co_await NextFrame{};
        steps.push_back(Now());
        co_await WaitSeconds{0.5f};
        steps.push_back(Now());
        co_await WaitRealSeconds{0.25f};
        steps.push_back(Now());
    }
};

class TimedCalls : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        TypeRegistry::Instance().Register<Ticker>("TestTicker").Method("Tick", &Ticker::Tick).Method("Other", &Ticker::Other);
    }
    void SetUp() override {
        ticker = t.scene().CreateNode("ticker")->AddComponent<Ticker>();
        t.Frames(1);  // frame 1: started
    }
    TestEngine t{false};
    Ticker* ticker = nullptr;
    static constexpr float dt = 0.1f;
};

TEST_F(TimedCalls, OneShotRepeatingAndCancelledCallsRunInGameTime) {
    // Counted from here, frames 2, 3 and 4 come at 0.1, 0.2 and 0.3 s, so a delay of 0.25 s is
    // first passed in frame 4.
    ticker->Invoke("Tick", 0.25f);                 // due at 0.35 s: frame 4 (t = 0.1 per frame after 1/60)
    ticker->InvokeRepeating("Other", 0.0f, 0.3f);  // every 0.3 s
    EXPECT_TRUE(ticker->IsInvoking("Tick"));
    // Runs frames 2 to 8. The repeating call starts in the first of them and returns three frames
    // later each time, as 0.3 s is three steps of dt.
    t.Frames(7, dt);
    EXPECT_FALSE(ticker->IsInvoking("Tick"));
    EXPECT_EQ(ticker->calls, std::vector<long>{4});
    EXPECT_EQ(ticker->others, (std::vector<long>{2, 5, 8}));
    ticker->CancelInvoke("Other");
    t.Frames(5, dt);
    EXPECT_EQ(ticker->others.size(), 3u);
    ticker->Invoke("Tick", 0.1f);
    ticker->Invoke("Other", 0.1f);
    // Without a name it drops both of the component's waiting calls.
    ticker->CancelInvoke();
    t.Frames(3, dt);
    EXPECT_EQ(ticker->calls.size(), 1u);
    EXPECT_EQ(ticker->others.size(), 3u);
}

TEST_F(TimedCalls, ACallWithoutDelayWaitsForTheNextPass) {
    ticker->Invoke("Tick", 0.0f);
    EXPECT_TRUE(ticker->calls.empty());
    t.Frames(1, dt);
    EXPECT_EQ(ticker->calls, std::vector<long>{2});
}

TEST_F(TimedCalls, AnUnknownOperationIsRefusedAndNothingIsScheduled) {
    // Asked directly, the scheduler answers an unknown name with false; the component's own
    // methods throw instead.
    EXPECT_FALSE(Engine::Get().GetScheduler().Invoke(*ticker, "NoSuchThing", 0.1f));
    EXPECT_EQ(Engine::Get().GetScheduler().PendingCalls(), 0u);
}

// A name the type did not register is a fault of the code: it stops at the call.
TEST_F(TimedCalls, AComponentNamingAnOperationItLacksStopsAtTheCall) {
    EXPECT_THROW(ticker->Invoke("Tikc", 0.1f), std::logic_error);
    EXPECT_THROW(ticker->InvokeRepeating("Tikc", 0.1f, 0.2f), std::logic_error);
    EXPECT_THROW(ticker->CancelInvoke("Tikc"), std::logic_error);
    EXPECT_THROW((void)ticker->IsInvoking("Tikc"), std::logic_error);
    EXPECT_EQ(Engine::Get().GetScheduler().PendingCalls(), 0u);
    // EXPECT_THROW sees only the exception's type, so the text is checked apart. It gives the
    // registered name, not the C++ class name.
    try {
        ticker->Invoke("Tikc", 0.1f);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "timed call: TestTicker has no operation \"Tikc\"");
    }
}

TEST_F(TimedCalls, CallsOfADestroyedComponentNeverRun) {
    Ticker::totalTicks = 0;
    ticker->Invoke("Tick", 0.3f);
    ticker->InvokeRepeating("Tick", 0.2f, 0.05f);
    t.scene().Destroy(ticker->GetNode());
    ticker = nullptr;
    t.Frames(6, dt);  // gone at the end of the first frame; the calls fall due after it
    EXPECT_EQ(Ticker::totalTicks, 0);
    EXPECT_EQ(Engine::Get().GetScheduler().PendingCalls(), 0u);
}

TEST_F(TimedCalls, ARoutineWaitsFramesGameSecondsAndRealSeconds) {
    ticker->StartRoutine(ticker->Steps());
    EXPECT_EQ(ticker->steps, std::vector<long>{1}) << "runs to its first wait at once";
    t.Frames(12, dt);
    // next frame: 2; +0.5 s game time from frame 2 (t=0.117): frame 7; +0.25 s real: frame 10.
    EXPECT_EQ(ticker->steps, (std::vector<long>{1, 2, 7, 10}));
    EXPECT_EQ(Engine::Get().GetScheduler().RunningRoutines(), 0u);
}

TEST_F(TimedCalls, ARoutineEndsWhenItsNodeIsDeactivatedOrDestroyed) {
    ticker->StartRoutine(ticker->Steps());
    ticker->GetNode()->SetActive(false);
    t.Frames(3, dt);
    EXPECT_EQ(ticker->steps.size(), 1u);
    EXPECT_EQ(Engine::Get().GetScheduler().RunningRoutines(), 0u);
    ticker->GetNode()->SetActive(true);
    ticker->StartRoutine(ticker->Steps());
    t.scene().Destroy(ticker->GetNode());
    t.Frames(3, dt);
    EXPECT_EQ(Engine::Get().GetScheduler().RunningRoutines(), 0u);
}

// What a replay does with them: the recorder hears every call that runs; the
// player holds one component's calls, which then run only when taken.
TEST_F(TimedCalls, AHeldComponentsCallsWaitUntilTakenAndEveryCallIsHeard) {
    Ticker* other = t.scene().CreateNode("other")->AddComponent<Ticker>();
    std::vector<std::string> heard;
    Scheduler& s = Engine::Get().GetScheduler();
    s.SetCallObserver([&](const Component& c, std::string_view m) { heard.push_back(c.GetNode()->Name() + "." + std::string(m)); });
    s.Hold(ticker);
    ticker->Invoke("Tick", 0.0f);
    ticker->Invoke("Tick", 0.0f);
    other->Invoke("Tick", 0.0f);
    t.Frames(3, dt);
    EXPECT_TRUE(ticker->calls.empty()) << "held";
    EXPECT_EQ(other->calls.size(), 1u) << "another component's call runs by its time";
    EXPECT_EQ(s.PendingCount(*ticker, "Tick"), 2u);
    // Taking removes one call from the queue without running it: of the two Ticks set, only the
    // one left adds to calls later, and only that one is heard. Whoever takes a call has to run
    // the method.
    EXPECT_TRUE(s.TakePending(*ticker, "Tick"));
    EXPECT_EQ(s.PendingCount(*ticker, "Tick"), 1u);
    EXPECT_FALSE(s.TakePending(*ticker, "Other"));
    s.Hold(nullptr);
    t.Frames(1, dt);
    EXPECT_EQ(ticker->calls.size(), 1u) << "let go, the one left runs";
    EXPECT_EQ(heard, (std::vector<std::string>{"other.Tick", "ticker.Tick"}));
    // The observer refers to heard, a local that dies before the fixture's engine does, so it must
    // be taken off here.
    s.SetCallObserver(nullptr);
}

}  // namespace
