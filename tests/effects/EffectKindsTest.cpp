/*
 * Runs effects through an EffectProc with a fixed frame length and compares what they write to
 * nodes, materials, labels and sprites with values worked out by hand. The tests share one timing:
 * a queue gets its first update in frame 1, where an effect applies its start value, and an effect
 * ends in the first frame where its elapsed time has reached its duration. Tests made of many
 * cases build a new engine per case so that frame counts start again.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "effects/EffectProc.h"
#include "effects/FxChangeTexture.h"
#include "effects/FxGravity.h"
#include "effects/FxMaterialColor.h"
#include "effects/FxMove.h"
#include "effects/FxMoveRigidTo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "effects/FxMoveTo.h"
#include "effects/FxOpacity.h"
#include "effects/FxRotateQ.h"
#include "effects/FxRotateX.h"
#include "effects/FxRotateXYZ.h"
#include "effects/FxRotateY.h"
#include "effects/FxRotateZ.h"
#include "effects/FxScale.h"
#include "effects/FxScaleTo.h"
#include "effects/FxScore.h"
#include "effects/FxShaderParamFloat.h"
#include "effects/FxTurnActive.h"
#include "platform/math/MathUtil.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiGraphic.h"
#include "support/TestEngine.h"

namespace {

// A binary fraction, so sums of frame times are exact: 0.5 s is 16 steps, and an effect started in
// frame 1 ends in frame 17 without rounding moving it.
constexpr float Dt = 1.0f / 32.0f;

// The size check comes first because the loop indexes both lists by got's size. A mismatch leaves
// this helper only; the calling test goes on.
void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, float tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "component " << i;
}

std::vector<float> Floats(const glm::vec3& v) { return {v.x, v.y, v.z}; }
std::vector<float> Floats(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

class EffectKinds : public ::testing::Test {
protected:
    // Members are initialised in this order, which matters: obj comes from t's scene and proc is
    // added to obj.
    TestEngine t{false};
    Node* obj = t.scene().CreateNode("obj");
    EffectProc* proc = obj->AddComponent<EffectProc>();

    // Stops after 200 frames, 6.25 s at Dt, so a queue that never empties makes later checks fail
    // instead of hanging the run.
    void RunOut(int maxFrames = 200) {
        for (int f = 0; f < maxFrames && proc->HasEffects(); ++f) t.Frames(1, Dt);
    }
};

TEST_F(EffectKinds, EachKindAppliesItsStartValueInItsFirstFrameAndItsEndValueExactly) {
    // make builds the effect from the node and material of its case, and read returns the driven
    // value as a plain list, so vectors, colours and single floats share one comparison. first is
    // expected after one frame, last once the queue is empty.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Effect>(Node&, MaterialHandle)> make;
        std::function<std::vector<float>(Node&, Material&)> read;
        std::vector<float> first;
        std::vector<float> last;
    };
    auto position = [](Node& n, Material&) { return Floats(n.LocalPosition()); };
    auto angles = [](Node& n, Material&) { return Floats(Math::EulerAngles(n.LocalRotation())); };
    auto scale = [](Node& n, Material&) { return Floats(n.LocalScale()); };
    auto graphic = [](Node& n, Material&) { return Floats(n.GetComponent<UiGraphic>()->color()); };
    // The expected values rest on the start pose set in the loop below. FxMove adds an offset, so
    // (1, 2, 3) plus (1, 0, -2) ends at (2, 2, 1); FxRotateX replaces the pitch and keeps yaw 40
    // and roll 5; FxScaleTo has no start argument and begins at the node's scale of 2.
    const std::vector<Case> cases = {
        {"FxMove", [](Node&, MaterialHandle) { return std::make_unique<FxMove>(glm::vec3(1, 0, -2), 0.5f); }, position,
         {1, 2, 3}, {2, 2, 1}},
        {"FxRotateX keeps yaw and roll",
         [](Node&, MaterialHandle) { return std::make_unique<FxRotateX>(10.0f, 30.0f, 0.5f); }, angles, {10, 40, 5},
         {30, 40, 5}},
        {"FxRotateZ keeps pitch and yaw",
         [](Node&, MaterialHandle) { return std::make_unique<FxRotateZ>(10.0f, 30.0f, 0.5f); }, angles, {0, 40, 10},
         {0, 40, 30}},
        {"FxRotateXYZ",
         [](Node&, MaterialHandle) {
             return std::make_unique<FxRotateXYZ>(glm::vec3(10, 20, 30), glm::vec3(20, 50, 60), 0.5f);
         },
         angles, {10, 20, 30}, {20, 50, 60}},
        {"FxRotateQ",
         [](Node&, MaterialHandle) {
             return std::make_unique<FxRotateQ>(Math::Euler(0, 10, 0), Math::Euler(20, 100, 0), 0.5f);
         },
         angles, {0, 10, 0}, {20, 100, 0}},
        {"FxScale uniform", [](Node&, MaterialHandle) { return std::make_unique<FxScale>(1.0f, 0.5f, 0.5f); }, scale,
         {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
        {"FxScale vector",
         [](Node&, MaterialHandle) { return std::make_unique<FxScale>(glm::vec3(1, 2, 3), glm::vec3(3, 2, 1), 0.5f); },
         scale, {1, 2, 3}, {3, 2, 1}},
        {"FxScaleTo from the scale at its start",
         [](Node&, MaterialHandle) { return std::make_unique<FxScaleTo>(glm::vec3(4, 4, 4), 0.5f); }, scale,
         {2, 2, 2}, {4, 4, 4}},
        {"FxOpacity keeps the colour", [](Node&, MaterialHandle) { return std::make_unique<FxOpacity>(0.0f, 0.8f, 0.5f); },
         graphic, {0.5f, 0.25f, 0.75f, 0.0f}, {0.5f, 0.25f, 0.75f, 0.8f}},
        {"FxMaterialColor",
         [](Node&, MaterialHandle m) {
             return std::make_unique<FxMaterialColor>(m, Color(1, 0, 0, 1), Color(0, 0, 1, 0.5f), 0.5f);
         },
         [](Node&, Material& m) { return Floats(m.color()); }, {1, 0, 0, 1}, {0, 0, 1, 0.5f}},
        {"FxShaderParamFloat",
         [](Node&, MaterialHandle m) { return std::make_unique<FxShaderParamFloat>(m, "_Cut", 0.2f, 0.9f, 0.5f); },
         [](Node&, Material& m) { return std::vector<float>{m.GetFloat("_Cut")}; }, {0.2f}, {0.9f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine run{false};
        Node* n = run.scene().CreateNode("obj");
        n->SetLocalPosition({1, 2, 3});
        n->SetLocalRotation(Math::Euler(0, 40, 5));
        n->SetLocalScale({2, 2, 2});
        n->AddComponent<UiGraphic>()->color(Color(0.5f, 0.25f, 0.75f, 1.0f));
        auto mat = std::make_shared<Material>();
        EffectProc* p = n->AddComponent<EffectProc>();
        // mat stays shared with the test, so the material can still be read after the queue has
        // let go of the effect.
        p->AddEffect(c.make(*n, mat));
        run.Frames(1, Dt);
        ExpectNear(c.read(*n, *mat), c.first, 1e-3f);
        for (int f = 0; f < 100 && p->HasEffects(); ++f) run.Frames(1, Dt);
        ExpectNear(c.read(*n, *mat), c.last, 1e-3f);
    }
}

// The parent stands at x = 5 so that local and world coordinates differ. The first move is local
// and ends at local (1, 0, 0), which is world (6, 0, 0); the second is a world move and must take
// its start from there, although it was built before the first had run.
TEST_F(EffectKinds, ASecondMoveToStartsWhereTheFirstEnded) {
    Node* parent = t.scene().CreateNode("parent");
    parent->SetLocalPosition({5, 0, 0});
    obj->SetParent(parent, false);
    auto* out = proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(1, 0, 0), true, 0.2f));
    auto* back = proc->AddEffect(std::make_unique<FxMoveTo>(glm::vec3(0, 0, 4), false, 0.2f));
    t.Frames(1, Dt);
    EXPECT_EQ(out->startPos(), glm::vec3(0, 0, 0));
    t.Frames(7, Dt);  // the first ends and the second starts in frame 8
    // back points into the queue, so it is inspected while its effect is still running; RunOut
    // would finish it.
    ASSERT_TRUE(back->isStarted());
    EXPECT_EQ(back->startPos(), glm::vec3(6, 0, 0)) << "the world point where the first one ended";
    EXPECT_EQ(back->endPos(), glm::vec3(0, 0, 4));
    RunOut();
    EXPECT_EQ(obj->Position(), glm::vec3(0, 0, 4));
    EXPECT_EQ(obj->LocalPosition(), glm::vec3(-5, 0, 4));
}

TEST_F(EffectKinds, MoveRigidToCarriesAKinematicBodyAndFallsBackToTheWorldPosition) {
    auto* body = obj->AddComponent<RigidBody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    obj->AddComponent<BoxCollider>();
    obj->SetLocalPosition({1, 1, 1});
    proc->AddEffect(std::make_unique<FxMoveRigidTo>(glm::vec3(3, 1, 1), 0.2f));
    RunOut();
    t.Frames(2, Dt);  // the last move lands with the next physics step
    EXPECT_NEAR(glm::distance(obj->Position(), glm::vec3(3, 1, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(body->Position(), glm::vec3(3, 1, 1)), 0.0f, 1e-4f);

    // Without a RigidBody the same effect has to write the node's world position itself.
    Node* plain = t.scene().CreateNode("plain");
    EffectProc::GetProc(plain)->AddEffect(std::make_unique<FxMoveRigidTo>(glm::vec3(0, 7, 0), 0.2f));
    t.Frames(20, Dt);
    EXPECT_EQ(plain->Position(), glm::vec3(0, 7, 0));
}

TEST_F(EffectKinds, ScoreCountsInBothDirections) {
    struct Case {
        int from, to;
        const char* first;
        const char* half;  // nullptr: not checked
        const char* last;
    };
    // Halfway through the second, 7 of 10 points are counted, not 5, so the count is eased: 0 + 7,
    // 10 - 7 and -5 + 7. The last row spans 4,000,000,000, more than a 32-bit int holds, so a
    // difference taken in int would overflow.
    const std::vector<Case> cases = {
        {0, 10, "0", "7", "10"},
        {10, 0, "10", "3", "0"},
        {-5, 5, "-5", "2", "5"},
        {-2000000000, 2000000000, "-2000000000", nullptr, "2000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        TestEngine run{false};
        Node* n = run.scene().CreateNode("score");
        auto* label = n->AddComponent<TextLabel>();
        EffectProc* p = n->AddComponent<EffectProc>();
        p->AddEffect(std::make_unique<FxScore>(c.from, c.to, 1.0f));
        run.Frames(1, Dt);
        EXPECT_EQ(label->text(), c.first);
        run.Frames(16, Dt);
        if (c.half) {
            EXPECT_EQ(label->text(), c.half);
        }
        run.Frames(16, Dt);
        EXPECT_FALSE(p->HasEffects());
        EXPECT_EQ(label->text(), c.last);
    }
}

TEST_F(EffectKinds, ScoreAlwaysRunsBesideTheNextStepAndWithoutALabelStillTakesItsTime) {
    // No flag is passed, yet the effect reports itself as next. obj has no TextLabel here, and the
    // second still lasts until frame 33: pending after 31 frames, gone after 33.
    proc->AddEffect(std::make_unique<FxScore>(0, 10, 1.0f));
    EXPECT_TRUE(proc->BackEffect()->IsNext());
    t.Frames(31, Dt);
    EXPECT_TRUE(proc->HasEffects());
    t.Frames(2, Dt);
    EXPECT_FALSE(proc->HasEffects());
}

TEST_F(EffectKinds, WorldRotateYChangesOnlyTheWorldYaw) {
    // Both nodes are tilted, so turning obj about its local Y would also disturb world pitch and
    // roll; the false argument selects the world yaw.
    Node* parent = t.scene().CreateNode("parent");
    parent->SetLocalRotation(Math::Euler(20, 30, 10));
    obj->SetParent(parent, false);
    obj->SetLocalRotation(Math::Euler(10, 40, 5));
    const glm::vec3 before = Math::EulerAngles(obj->Rotation());
    proc->AddEffect(std::make_unique<FxRotateY>(0.0f, 90.0f, false, 0.5f));
    for (int f = 0; f < 20 && proc->HasEffects(); ++f) {
        t.Frames(1, Dt);
        const glm::vec3 now = Math::EulerAngles(obj->Rotation());
        EXPECT_NEAR(now.x, before.x, 1e-2f);
        EXPECT_NEAR(now.z, before.z, 1e-2f);
    }
    EXPECT_FALSE(proc->HasEffects());
    EXPECT_NEAR(Math::EulerAngles(obj->Rotation()).y, 90.0f, 1e-2f);
}

TEST_F(EffectKinds, SwitchingKindsActOnlyAtTheirEnd) {
    struct Case {
        const char* name;
        float time;
        long switchFrame;  // the queue is first updated in frame 1
    };
    // 0.5 s is 16 frames.
    for (const Case& c : std::vector<Case>{{"half a second", 0.5f, 17}, {"no time", 0.0f, 1}}) {
        SCOPED_TRACE(c.name);
        TestEngine run{false};
        Node* n = run.scene().CreateNode("obj");
        Node* sprite = run.scene().CreateNode("sprite");
        auto* renderer = sprite->AddComponent<SpriteRenderer>();
        renderer->m_sprite.rect = {10, 20, 30, 40};
        renderer->m_sprite.pivot = {0, 1};
        auto texture = std::make_shared<Texture>();
        EffectProc* p = n->AddComponent<EffectProc>();
        // The true lets this effect run beside the next one. Both must switch in the same update,
        // since turning n off also stops its own queue, and a texture change left for a later
        // frame would not happen.
        p->AddEffect(std::make_unique<FxTurnActive>(false, c.time, true));
        p->AddEffect(std::make_unique<FxChangeTexture>(renderer, texture, c.time));
        for (long frame = 1; frame <= c.switchFrame; ++frame) {
            run.Frames(1, Dt);
            const bool switched = frame == c.switchFrame;
            EXPECT_EQ(n->ActiveSelf(), !switched) << "frame " << frame;
            EXPECT_EQ(renderer->m_sprite.texture == texture, switched) << "frame " << frame;
        }
        EXPECT_EQ(renderer->m_sprite.rect, glm::vec4(10, 20, 30, 40));
        EXPECT_EQ(renderer->m_sprite.pivot, glm::vec2(0.5f, 0.5f));
    }
}

TEST_F(EffectKinds, GravityRisesThenFallsForTwoSeconds) {
    const float dt = 1.0f / 60.0f;
    proc->AddEffect(std::make_unique<FxGravity>());
    EXPECT_TRUE(proc->BackEffect()->IsNext());
    std::vector<float> heights;
    for (int f = 0; f < 130; ++f) {
        t.Frames(1, dt);
        heights.push_back(obj->Position().y);
    }
    EXPECT_FALSE(proc->HasEffects());
    // A per-frame step of 0.2 less the first frame's pull.
    EXPECT_NEAR(heights[0], 0.2f - 0.5f * dt, 1e-5f);
    // Step n moves by 0.2 - 0.5 * n / 60, which reaches zero at n = 24, index 23. Neighbouring
    // heights are nearly equal there, so rounding may shift the peak by one.
    const auto peak = std::max_element(heights.begin(), heights.end()) - heights.begin();
    EXPECT_NEAR(static_cast<float>(peak), 23.0f, 1.0f) << "the rise stops after 0.4 s";
    // 120 frames move it: 120 * 0.2 - 0.5 dt * (1 + ... + 120).
    EXPECT_NEAR(heights[119], 24.0f - 0.5f * dt * 7260.0f, 1e-2f);
    EXPECT_EQ(heights[129], heights[119]) << "nothing moves once it has ended";
}

}  // namespace
