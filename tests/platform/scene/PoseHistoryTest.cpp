/*
 * Checks where moving nodes are drawn when frames and physics steps do not line up. Nodes are
 * moved either by a body's velocity or by a component in the fixed step, the engine is run frame
 * by frame, and the drawn position is compared with the node's own. Further tests cover children
 * of a moving node, jumps between steps, nodes that stand still and a view slowed for a while. The
 * drawn position may lag or be blended, but the node's own position stays that of the game.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/PoseHistory.h"
#include "platform/scene/Scene.h"
#include "support/TestEngine.h"

namespace {

constexpr float Speed = 10.0f;  // units a second along z

// Moves its node in the physics step only, as the follow camera does.
class StepMover : public Component {
public:
    void OnFixedUpdate() override {
        // Uses the fixed step's time, not the frame's, so the speed is the same at 60 and at 120
        // frames a second.
        GetNode()->SetPosition(GetNode()->Position() + glm::vec3(0, 0, Speed * Engine::Get().GetClock().FixedDeltaTime()));
    }
};

enum class Mover { Body, Camera };

struct SmoothCase {
    Mover mover;
    int framesPerSecond;
};
// GoogleTest finds this by argument lookup and uses it to describe the parameter when a case
// fails.
void PrintTo(const SmoothCase& c, std::ostream* out) {
    *out << (c.mover == Mover::Body ? "a flying body" : "a camera moved in its step") << " at " << c.framesPerSecond
         << " frames a second";
}

class PoseHistoryTest : public ::testing::Test {
protected:
    Node* MakeMover(Mover kind) {
        Node* n = t.scene().CreateNode("mover");
        if (kind == Mover::Body) {
            auto* body = n->AddComponent<RigidBody>();
            // Gravity off keeps the flight at a constant speed along z, which the distance checks
            // rely on.
            body->SetUseGravity(false);
            body->SetVelocity({0, 0, Speed});
        } else {
            n->AddComponent<Camera>();
            n->AddComponent<StepMover>();
        }
        return n;
    }
    const PoseHistory& Poses() { return t.engine().Poses(); }
    TestEngine t{false};
};

class SmoothMotion : public PoseHistoryTest, public ::testing::WithParamInterface<SmoothCase> {};

TEST_P(SmoothMotion, FramesBetweenTwoStepsDrawBetweenTheTwoPoses) {
    const SmoothCase c = GetParam();
    Node* n = MakeMover(c.mover);
    const float dt = 1.0f / static_cast<float>(c.framesPerSecond);
    t.Frames(c.framesPerSecond / 10, dt);  // a few steps behind it: a history to draw from
    // previousStep starts at 0, a loose lower bound that holds until the first step counted in the
    // loop replaces it.
    float previousStep = 0.0f, lastStep = n->Position().z, lastDrawn = Poses().DrawPosition(*n).z;
    long steps = t.engine().GetClock().FixedStepCount();
    int repeatedFrames = 0;
    for (int frame = 0; frame < 2 * c.framesPerSecond; ++frame) {
        const float before = n->Position().z;
        t.Frames(1, dt);
        const float z = n->Position().z;
        // A frame in which no step ran leaves the node where it was.
        if (z == before) ++repeatedFrames;
        // Shifts the pair when a step has run and leaves it alone otherwise. It holds the last two
        // poses as long as a frame runs at most one step; with two, both would take the same z.
        for (; steps < t.engine().GetClock().FixedStepCount(); ++steps) previousStep = lastStep, lastStep = z;
        const float drawn = Poses().DrawPosition(*n).z;
        // The drawn pose must lie between those of the last two steps, neither older nor guessed
        // ahead. The small margin is for float rounding.
        ASSERT_GE(drawn, previousStep - 1e-4f) << "frame " << frame;
        ASSERT_LE(drawn, lastStep + 1e-4f) << "frame " << frame;
        // Evenly: every frame moves on by the frame's share of the flight.
        ASSERT_NEAR(drawn - lastDrawn, Speed * dt, 1e-3f) << "frame " << frame;
        // At 60 frames a second each drawn move is 10 / 60, about 0.167 units, even in a frame
        // without a step.
        lastDrawn = drawn;
    }
    // Without the history these frames would show the same picture twice.
    EXPECT_GT(repeatedFrames, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SmoothMotion,
                         ::testing::Values(SmoothCase{Mover::Body, 60}, SmoothCase{Mover::Body, 120},
                                           SmoothCase{Mover::Camera, 60}, SmoothCase{Mover::Camera, 120}));

TEST_F(PoseHistoryTest, WhatIsUnderAMovingNodeIsDrawnWithIt) {
    Node* body = MakeMover(Mover::Body);
    Node* part = t.scene().CreateNode("part", body);
    part->SetLocalPosition({0, 1, 0});
    t.Frames(10);
    const glm::vec3 drawnBody = Poses().DrawPosition(*body);
    // Guards the test itself: if the body were drawn exactly at its own position, the checks on
    // the part could not tell the two poses apart.
    EXPECT_NE(drawnBody, body->Position()) << "a frame between two steps";
    const glm::vec3 drawnPart = Poses().DrawPosition(*part);
    EXPECT_NEAR(drawnPart.y, drawnBody.y + 1.0f, 1e-5f);
    // The part follows the drawn z of its parent, not the z of the last step, or it would shake
    // against it.
    EXPECT_NEAR(drawnPart.z, drawnBody.z, 1e-5f);
}

TEST_F(PoseHistoryTest, ANodePutElsewhereBetweenStepsIsDrawnThereAndNotSweptAcross) {
    Node* n = MakeMover(Mover::Camera);
    t.Frames(10);
    n->SetPosition({0, 0, 500});  // a restart, from a frame's code
    // No frame runs in between, so the jump must be noticed when the position is asked for.
    EXPECT_EQ(Poses().DrawPosition(*n), n->Position()) << "drawn where it was put, at once";
    for (int frame = 0; frame < 12; ++frame) {
        t.Frames(1);
        // The node moves on towards larger z, so a value below 500 could only come from blending
        // with the pose before the jump.
        EXPECT_GE(Poses().DrawPosition(*n).z, 500.0f - 1e-3f) << "frame " << frame << ": never back towards the old place";
    }
}

TEST_F(PoseHistoryTest, AStillOrUntrackedNodeIsDrawnWhereItIs) {
    Node* still = t.scene().CreateNode("still");
    still->SetPosition({1, 2, 3});
    // A kinematic body that nobody moves covers the still case; the plain node has neither a body
    // nor a camera.
    still->AddComponent<RigidBody>()->SetKinematic(true);
    Node* plain = t.scene().CreateNode("plain");
    plain->SetPosition({4, 5, 6});
    t.Frames(7);
    // Compared exactly: a node at rest must not pick up rounding from a blend.
    EXPECT_EQ(Poses().DrawPosition(*still), still->Position());
    EXPECT_EQ(Poses().DrawPosition(*plain), plain->Position());
}

// A slow view draws the flight slower for a while, catches up, and is live
// again; the body itself flies on at its own speed all along.
TEST_F(PoseHistoryTest, ASlowViewDrawsSlowerThenCatchesUpWhileTheGameRunsOn) {
    Node* n = MakeMover(Mover::Body);
    PoseHistory& poses = t.engine().Poses();
    const float dt = 1.0f / 60.0f;
    t.Frames(30, dt);
    const float rate = 0.3f, seconds = 0.5f, catchUp = 3.0f;
    poses.SlowView(rate, seconds, catchUp);
    struct Phase {
        const char* what;
        int frames;
        float drawnSpeed;  // units a second, as drawn
    };
    // 0.5 s slowed puts it 0.35 s behind; at 3 times it catches that up in 0.175 s.
    const Phase phases[] = {{"slowed", 30, rate * Speed}, {"catching up", 10, catchUp * Speed}, {"live", 30, Speed}};
    for (const Phase& ph : phases) {
        float drawn = poses.DrawPosition(*n).z;
        const float flown = n->Position().z;
        for (int f = 0; f < ph.frames; ++f) {
            t.Frames(1, dt);
            const float now = poses.DrawPosition(*n).z;
            // A phase's first frame may straddle the change.
            if (f > 0 || &ph == phases) EXPECT_NEAR(now - drawn, ph.drawnSpeed * dt, 0.02f) << ph.what << ", frame " << f;
            drawn = now;
        }
        // The body moves in whole steps, so a phase may hold a little more or less flight than its
        // time; 0.21 units is about 0.02 s at this speed.
        EXPECT_NEAR(n->Position().z - flown, Speed * dt * static_cast<float>(ph.frames), 0.21f) << ph.what << ": the body flies on";
    }
    EXPECT_FALSE(poses.InSlowView());
    EXPECT_EQ(poses.ViewRate(), 1.0f);

    poses.SlowView(rate, seconds, catchUp);
    // 20 frames are a third of a second, still inside the slowed half second. At rate 0.3 the view
    // loses about 0.23 s, or 2.3 units.
    t.Frames(20, dt);
    EXPECT_EQ(poses.ViewRate(), rate);
    EXPECT_LT(poses.DrawPosition(*n).z, n->Position().z - 2.0f) << "well behind";
    poses.EndSlowView();
    // Live still allows the ordinary lag between steps, here 0.02 s of flight or 0.2 units.
    EXPECT_NEAR(poses.DrawPosition(*n).z, n->Position().z, Speed * 0.02f + 1e-3f) << "ended, it is drawn live at once";
}

}  // namespace
