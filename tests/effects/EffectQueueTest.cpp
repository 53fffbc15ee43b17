/*
 * Pins down the order and timing of an EffectProc's queue, mostly with effects that just record or
 * wait. A step starts in the frame where the one before it ends, and an effect marked next lets
 * the following step start with it; a step that is not marked closes such a group and is the one
 * later steps wait for. Callbacks wait for the next effect to end, and clearing is not an end. The
 * remaining tests cover inactive objects, reused storage, effects that clear their own queue,
 * target lookup and copies.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/EffectProc.h"
#include "effects/FxMoveTo.h"
#include "support/TestEngine.h"

namespace {

// A binary fraction, so elapsed times are exact and end frames predictable.
constexpr float Dt = 1.0f / 32.0f;

// First and last frame in which an effect was updated, with its coefficient there.
struct Span {
    long start = -1;
    long end = -1;
    float startCoeff = -1.0f;
    float endCoeff = -1.0f;
};

// Writes to a Span owned by the test, because the queue owns the probe and may be done with it
// before the results are read. The two checks are independent: an effect of no length starts and
// ends in one update.
class Probe : public Effect {
public:
    Probe(float time, bool runsWithNext, Span* span) : Effect(time, runsWithNext), m_span(span) {}
    void Update() override {
        const long frame = Engine::Get().GetClock().FrameCount();
        if (m_span->start < 0) {
            m_span->start = frame;
            m_span->startCoeff = GetCoeff();
        }
        if (IsEnd()) {
            m_span->end = frame;
            m_span->endCoeff = GetCoeff();
        }
    }

private:
    Span* m_span;
};

struct Step {
    float time;
    bool next;
    bool plain;  // a bare Effect: a wait nobody records
    long start;  // expected frames (the queue is first updated in frame 1)
    long end;
};

struct QueueCase {
    const char* name;
    std::vector<Step> steps;
};

class EffectQueue : public ::testing::Test {
protected:
    TestEngine t{false};
    Node* obj = t.scene().CreateNode("obj");
    EffectProc* proc = obj->AddComponent<EffectProc>();
};

TEST_F(EffectQueue, EffectsStartAndEndInTheExpectedFrames) {
    // 0.2 s is 6.4 frames: an effect of 0.2 s started in frame s ends in frame s + 7.
    const std::vector<QueueCase> cases = {
        {"three in a row", {{0.2f, false, false, 1, 8}, {0.2f, false, false, 8, 15}, {0.2f, false, false, 15, 22}}},
        {"long next effect beside later steps",
         {{1.0f, true, false, 1, 33}, {0.2f, false, false, 1, 8}, {0.2f, false, false, 8, 15}}},
        {"plain wait", {{0.2f, false, false, 1, 8}, {0.5f, false, true, 0, 0}, {0.2f, false, false, 24, 31}}},
        {"next run closed by a plain step",
         {{0.2f, true, false, 1, 8}, {0.5f, true, false, 1, 17}, {0.3f, false, false, 1, 11}, {0.1f, false, false, 11, 15}}},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine run{false};
        Node* n = run.scene().CreateNode("obj");
        EffectProc* p = n->AddComponent<EffectProc>();
        // Sized before the probes are made: they keep pointers to its elements, which growing the
        // vector would invalidate.
        std::vector<Span> spans(c.steps.size());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.plain)
                p->AddEffect(std::make_unique<Effect>(s.time, s.next));
            else
                p->AddEffect(std::make_unique<Probe>(s.time, s.next, &spans[i]));
        }
        for (int f = 0; f < 100 && p->HasEffects(); ++f) run.Frames(1, Dt);
        EXPECT_FALSE(p->HasEffects());
        for (size_t i = 0; i < c.steps.size(); ++i) {
            if (c.steps[i].plain) continue;
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(spans[i].start, c.steps[i].start);
            EXPECT_EQ(spans[i].end, c.steps[i].end);
            EXPECT_EQ(spans[i].startCoeff, 0.0f);
            // For a 0.2 s step, seven frames are 0.21875 s, so the coefficient has to be clamped
            // to give exactly 1.
            EXPECT_EQ(spans[i].endCoeff, 1.0f);
        }
    }
}

TEST_F(EffectQueue, CallbacksFireOnceWhenTheFirstEffectAfterTheAppendEnds) {
    Span a, b;
    // a ends in frame 8 and b in frame 15. Both callbacks added before the run fire at 8, and the
    // one added from inside a callback must be left for 15, not run in the round under way.
    proc->AddEffect(std::make_unique<Probe>(0.2f, false, &a));
    proc->AddEffect(std::make_unique<Probe>(0.2f, false, &b));
    std::vector<std::string> calls;
    auto frame = [] { return std::to_string(Engine::Get().GetClock().FrameCount()); };
    proc->AppendCallback([&] {
        calls.push_back("first@" + frame());
        // Appended while the callbacks run: waits for the next end.
        proc->AppendCallback([&] { calls.push_back("again@" + frame()); });
    });
    proc->AppendCallback([&] { calls.push_back("second@" + frame()); });
    t.Frames(40, Dt);
    EXPECT_EQ(calls, (std::vector<std::string>{"first@8", "second@8", "again@15"}));

    // Two effects ending in one frame fire the callback once.
    calls.clear();
    proc->AddEffect(std::make_unique<Effect>(0.2f, true));
    proc->AddEffect(std::make_unique<Effect>(0.2f, false));
    int fired = 0;
    proc->AppendCallback([&] { ++fired; });
    t.Frames(20, Dt);
    EXPECT_EQ(fired, 1);
}

TEST_F(EffectQueue, TotalTimeToEndCountsNextGroupsAsOne) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, bool>> queue;
        float expected;
    };
    // The first three effects form one group that lasts as long as its longest, 3 s, and the last
    // adds 0.1 s. A next effect with no closing step after it counts as 0.
    const std::vector<Case> cases = {
        {"groups", {{3.0f, true}, {0.4f, true}, {0.4f, false}, {0.1f, false}}, 3.1f},
        {"lone next effect", {{2.0f, true}}, 0.0f},
        {"empty", {}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        proc->ClearEffects();
        for (auto [time, next] : c.queue) proc->AddEffect(std::make_unique<Effect>(time, next));
        EXPECT_NEAR(proc->TotalTimeToEnd(), c.expected, 1e-6f);
    }
    // A running effect counts only its time left: 3 s less the 0.5 s it has run.
    proc->AddEffect(std::make_unique<Effect>(3.0f, true));
    // The last case above left the queue empty, so these two start in frame 1 and frame 17 is 0.5
    // s in. Once a closing step is added, the group counts again: the larger of 2.5 and 0.1.
    proc->AddEffect(std::make_unique<Effect>(0.1f, false));
    t.Frames(17, Dt);
    EXPECT_NEAR(proc->TotalTimeToEnd(), 0.0f, 1e-6f) << "only the open next effect is left";
    proc->AddEffect(std::make_unique<Effect>(0.1f, false));
    EXPECT_NEAR(proc->TotalTimeToEnd(), 2.5f, 1e-5f);
}

TEST_F(EffectQueue, AnEffectOverdueWhileItsObjectWasInactiveEndsAtItsFinalValue) {
    proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(10, 0, 0), true, 0.5f));
    t.Frames(4, Dt);
    const glm::vec3 midway = obj->LocalPosition();
    EXPECT_GT(midway.x, 0.0f);
    EXPECT_LT(midway.x, 10.0f);

    obj->SetActive(false);
    // 40 frames are 1.25 s of clock time, well past the 0.5 s duration, so the first update after
    // waking finds the effect overdue and has to set the exact end.
    t.Frames(40, Dt);
    EXPECT_EQ(obj->LocalPosition(), midway) << "an inactive object's effects do not run";
    EXPECT_TRUE(proc->HasEffects());

    obj->SetActive(true);
    t.Frames(1, Dt);
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(10, 0, 0));
    EXPECT_FALSE(proc->HasEffects());
}

TEST_F(EffectQueue, ClearEffectsLeavesValuesWhereTheyAreAndKeepsTheCallback) {
    int fired = 0;
    proc->AppendCallback([&] { ++fired; });
    proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(10, 0, 0), true, 1.0f));
    proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(0, 5, 0), true, 1.0f));
    t.Frames(5, Dt);
    const glm::vec3 where = obj->LocalPosition();
    // The clear comes before either move has ended, so the callback stays pending; the plain
    // effect added later is what finally fires it.
    proc->ClearEffects();
    EXPECT_FALSE(proc->HasEffects());
    EXPECT_EQ(proc->BackEffect(), nullptr);
    t.Frames(10, Dt);
    EXPECT_EQ(obj->LocalPosition(), where);
    EXPECT_EQ(fired, 0);

    proc->AddEffect(std::make_unique<Effect>(0.1f));
    t.Frames(10, Dt);
    EXPECT_EQ(fired, 1);
}

// Make builds a new effect in the place of a cleared or finished one: the
// effect made must run from its own start, as one made anew does.
TEST_F(EffectQueue, AnEffectMadeInTheStorageOfAClearedOrFinishedOneRunsAsNew) {
    Span first, cleared, reused;
    // 4 * Dt is exact, so a run takes 4 frames. old has had two updates when it is cleared: a
    // start time carried over into the new probe would give a first coefficient above 0. The old
    // pointers are compared as addresses and not followed.
    Probe* old = proc->Make<Probe>(4 * Dt, false, &first);
    t.Frames(2, Dt);
    proc->ClearEffects();
    Probe* made = proc->Make<Probe>(4 * Dt, false, &cleared);
    EXPECT_EQ(made, old) << "the cleared effect's storage is taken again";
    t.Frames(10, Dt);
    EXPECT_EQ(cleared.end - cleared.start, 4);
    EXPECT_EQ(cleared.startCoeff, 0.0f);
    EXPECT_FLOAT_EQ(cleared.endCoeff, 1.0f);
    EXPECT_FALSE(proc->HasEffects());
    EXPECT_EQ(proc->Make<Probe>(4 * Dt, false, &reused), made) << "and the finished one's";
    t.Frames(10, Dt);
    EXPECT_EQ(reused.end - reused.start, 4);
    EXPECT_FLOAT_EQ(reused.endCoeff, 1.0f);
}

// Clearing from inside a running effect must not pull the effect out from under itself.
class ClearingEffect : public Effect {
public:
    ClearingEffect(EffectProc* proc, int* updates) : Effect(1.0f), m_proc(proc), m_updates(updates) {}
    void Update() override {
        ++*m_updates;
        m_proc->ClearEffects();
        // m_proc is read after the clear, so the cleared effect has to stay alive until its Update
        // returns.
        m_proc->AddEffect(std::make_unique<Effect>(0.1f));
    }

private:
    EffectProc* m_proc;
    int* m_updates;
};

TEST_F(EffectQueue, AnEffectMayClearAndRefillItsOwnQueue) {
    int updates = 0;
    proc->AddEffect(std::make_unique<ClearingEffect>(proc, &updates));
    t.Frames(1, Dt);
    EXPECT_EQ(updates, 1);
    ASSERT_TRUE(proc->HasEffects());
    EXPECT_FLOAT_EQ(proc->TotalTimeToEnd(), 0.1f) << "only the effect added after the clear remains";
    t.Frames(10, Dt);
    EXPECT_FALSE(proc->HasEffects());
}

TEST_F(EffectQueue, ProcessorsAimEffectsAtTheirObjectOrItsNamedChild) {
    EXPECT_EQ(EffectProc::GetProc(obj), proc);
    Node* bare = t.scene().CreateNode("bare");
    EffectProc* added = EffectProc::GetProc(bare);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(EffectProc::GetProc(bare), added);

    // A target set before AddEffect is replaced by the processor's object.
    auto fx = std::make_unique<FxMoveTo>(glm::vec3(1, 0, 0), true, 0.1f);
    fx->SetTargetObj(bare);
    Effect* moved = proc->AddEffect(std::move(fx));
    EXPECT_EQ(moved->GetTargetObj(), obj);

    // A child name redirects it; a name that matches nothing yet is looked up again.
    moved->SetTargetObjName("wing");
    EXPECT_EQ(moved->GetTargetObj(), nullptr);
    t.scene().CreateNode("wing", t.scene().CreateNode("deeper", obj));
    EXPECT_EQ(moved->GetTargetObj(), nullptr) << "only direct children count";
    Node* wing = t.scene().CreateNode("wing", obj);
    EXPECT_EQ(moved->GetTargetObj(), wing);
    t.Frames(10, Dt);
    EXPECT_EQ(wing->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(0, 0, 0));
}

TEST_F(EffectQueue, ACopiedObjectsProcessorStartsEmpty) {
    // Copied before the first frame. 40 frames cover the 1 s move, so a queue shared with the copy
    // or duplicated into it would have moved copy as well.
    proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(10, 0, 0), true, 1.0f));
    Node* copy = t.scene().Instantiate(*obj);
    EffectProc* copied = copy->GetComponent<EffectProc>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, proc);
    EXPECT_FALSE(copied->HasEffects());
    t.Frames(40, Dt);
    EXPECT_EQ(copy->LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(10, 0, 0));
}

}  // namespace
