/*
 * Checks that TimerCall::RunLater runs a method once, on a later frame, after a delay in real
 * seconds. RunLater is static and depends on a TimerCall in the scene, so calls are lost when that
 * component is inactive, gets deactivated or is destroyed. The parameterized test asks with no
 * delay from OnStart, from a physics step and from a touch, and compares the frame numbers of
 * asking and running.
 */
#include <gtest/gtest.h>

#include "data/TimerCall.h"
#include "platform/app/DebugLog.h"
#include "platform/input/TouchSurface.h"
#include "platform/scene/TypeBuilder.h"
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
    // Keeps the game step at 1/60 s, so real time is the part a test varies.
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
    // 0.6 s is short of the 1 s delay; the next 0.5 s brings it to 1.1 s and the call is due.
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
    // Waking the node brings back neither the call pending when it was switched off nor the one
    // made while it was off.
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

// Defers a call with no delay from one moment of the frame and notes the
// frames it was asked in and ran in.
class Deferrer : public Component {
public:
    enum class From { Start, PhysicsStep, Input };
    From from = From::Start;
    // -1 means not yet asked, or not yet run.
    long askedIn = -1, ranIn = -1;

    void Ask() {
        askedIn = Engine::Get().GetClock().FrameCount();
        TimerCall::RunLater([this] { ranIn = Engine::Get().GetClock().FrameCount(); }, 0.0f);
    }
    void OnStart() override {
        if (from == From::Start) Ask();
    }
    void OnFixedUpdate() override {
        // Fixed updates repeat, so without the askedIn check a later ask would overwrite the frame
        // noted first.
        if (from == From::PhysicsStep && askedIn < 0) Ask();
    }
    void Touched(bool pressed) {
        if (pressed && from == From::Input) Ask();
    }
};

struct DeferCase {
    const char* name;
    Deferrer::From from;
};
void PrintTo(const DeferCase& c, std::ostream* os) { *os << c.name; }

class NoDelayFromAnyMoment : public ::testing::TestWithParam<DeferCase> {};

TEST_P(NoDelayFromAnyMoment, RunsOnALaterFrame) {
    TestEngine t{false};
    TypeRegistry::Instance().Register<Deferrer>("TestDeferrer").Method("Touched", &Deferrer::Touched);
    t.scene().CreateNode("TimerCall")->AddComponent<TimerCall>();
    Node* n = t.scene().CreateNode("deferrer");
    auto* d = n->AddComponent<Deferrer>();
    // Must be set before the first frame, because OnStart reads it.
    d->from = GetParam().from;
    auto* surface = n->AddComponent<TouchSurface>();
    surface->m_onTouch.target = Ref<Component>(d);
    // The method is looked up by name in the registry, which is why Deferrer is registered first.
    surface->m_onTouch.method = TypeRegistry::Instance().Of<Deferrer>().FindMethod("Touched");
    t.Frames(2);
    t.engine().SetInputPump([&] {
        if (t.engine().GetClock().FrameCount() == 3) t.engine().GetInput().Press({Input::Source::Script, 0});
    });
    t.Frames(6, 1.0f / 30.0f);  // two physics steps a frame
    ASSERT_GE(d->askedIn, 1);
    // Wherever in the frame the ask came, the call must land in the very next one.
    EXPECT_EQ(d->ranIn, d->askedIn + 1);
}

INSTANTIATE_TEST_SUITE_P(TimerCall, NoDelayFromAnyMoment,
                         ::testing::Values(DeferCase{"start", Deferrer::From::Start},
                                           DeferCase{"physics step", Deferrer::From::PhysicsStep},
                                           DeferCase{"input", Deferrer::From::Input}),
                         [](const auto& p) {
                             std::string s = p.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "physics step" becomes "physics_step".
                             for (char& ch : s)
                                 if (ch == ' ') ch = '_';
                             return s;
                         });

}  // namespace
