/*
 * Steps a platform between way points at a fixed 0.02 seconds a frame and compares the order in
 * which it reaches them with the path expected of each loop mode. Make builds a fresh scene with
 * one platform and its way points, and Visits then advances time and writes the index of each
 * point reached into a string. Both share the last point reached, so a test can call Visits
 * several times in a row and see only new arrivals.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/PlatformMoveBetweenPoints.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "support/TestEngine.h"

namespace {

using Loop = PlatformMoveBetweenPoints::Loop;

// A kinematic platform between way points 10 units apart, one second a segment.
class MovingPlatform : public ::testing::Test {
protected:
    PlatformMoveBetweenPoints* Make(Loop mode, const std::vector<glm::vec3>& ways, int start = 0) {
        // Restarting the engine lets one test call Make repeatedly: the former scene goes, and the
        // recorded points and last arrival are reset with it.
        t.Restart();
        points.clear();
        last = -1;
        Node* n = t.scene().CreateNode("platform");
        body = n->AddComponent<RigidBody>();
        body->SetKinematic(true);
        n->AddComponent<BoxCollider>();
        auto* p = n->AddComponent<PlatformMoveBetweenPoints>();
        for (size_t i = 0; i < ways.size(); ++i) {
            Node* w = t.scene().CreateNode("p" + std::to_string(i));
            w->SetPosition(ways[i]);
            p->m_movePoints.emplace_back(w);
            points.push_back(ways[i]);
        }
        p->m_movedRigidbogy = Ref<RigidBody>(body);
        p->LoopMode = mode;
        p->m_startPoint = start;
        p->m_moveTime = 1.0f;
        // The platform must stand on its start point before the first frame, or Visits would not
        // see that point as its first arrival.
        n->SetPosition(ways[start]);
        return p;
    }
    // The way points the platform reaches, in order, over `seconds` (a point
    // counts as reached within one step's travel). A segment takes 51 steps:
    // the progress must pass 1, and fifty steps of 0.02 land just short of it.
    std::string Visits(double seconds) {
        std::string seq;
        // Adding a half rounds to the nearest step, so 6.5 seconds give 325 steps even if the
        // quotient falls just below.
        const int steps = static_cast<int>(seconds / 0.02 + 0.5);
        for (int i = 0; i < steps; ++i) {
            t.Frames(1, 0.02f);
            const glm::vec3 at = body->GetNode()->Position();
            // A step covers 0.2 units (10 units a second for 0.02 seconds), just inside the 0.21
            // limit. Comparing with the last point keeps a platform that rests there from being
            // written again.
            for (size_t k = 0; k < points.size(); ++k)
                if (glm::distance(at, points[k]) < 0.21f && static_cast<int>(k) != last) {
                    last = static_cast<int>(k);
                    seq += std::to_string(k);
                }
        }
        return seq;
    }
    TestEngine t{false};
    RigidBody* body = nullptr;
    int last = -1;  // the point reached last, across calls of Visits
    std::vector<glm::vec3> points;
    const std::vector<glm::vec3> three = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
};

TEST_F(MovingPlatform, EachLoopModeTakesItsPath) {
    struct Case {
        Loop mode;
        const char* path;
    };
    // 325 steps hold six segments of 51, hence the start plus six arrivals for PingPong and
    // Circle. Repeat gets three more because its jump from 2 to 0 costs one step and not a whole
    // segment.
    for (const Case& c : std::vector<Case>{{Loop::None, "012"},
                                           {Loop::PingPong, "0121012"},
                                           {Loop::Circle, "0120120"},
                                           {Loop::Repeat, "0120120120"},
                                           {Loop::PingPongByStep, "01"}}) {
        Make(c.mode, three);
        EXPECT_EQ(Visits(6.5), c.path) << static_cast<int>(c.mode);
    }
}

TEST_F(MovingPlatform, RepeatJumpsBackToTheFirstPointInOneStep) {
    Make(Loop::Repeat, three);
    // Two segments of 51 steps are over after step 102, at 2.04 seconds.
    Visits(2.05);  // at point 2
    Visits(0.02);  // the jump
    EXPECT_LT(glm::distance(body->GetNode()->Position(), points[0]), 0.3f) << "back at the first point in one step";
}

TEST_F(MovingPlatform, ByStepStopsAfterEachSegmentUntilSwitchedOnAgain) {
    auto* p = Make(Loop::PingPongByStep, three);
    EXPECT_EQ(Visits(3.0), "01");
    EXPECT_FALSE(p->m_isWorking);
    const glm::vec3 stopped = body->GetNode()->Position();
    EXPECT_LT(glm::distance(stopped, points[1]), 0.21f) << "at most one step short of the point";
    Visits(1.0);
    EXPECT_EQ(body->GetNode()->Position(), stopped);
    p->m_isWorking = true;
    // The result has no leading 1, since that point is still remembered as the last one from the
    // first call.
    EXPECT_EQ(Visits(3.0), "2");
    p->m_isWorking = true;
    EXPECT_EQ(Visits(3.0), "1");
}

TEST_F(MovingPlatform, AStartPointOfOneGoesOnToTwoAndTwoPointsShuttleForever) {
    Make(Loop::None, three, 1);
    EXPECT_EQ(Visits(3.0), "12");
    Make(Loop::PingPong, {{0, 0, 0}, {0, 10, 0}});
    // 6.1 seconds are 305 steps, one short of six full segments, yet the final 0 counts because
    // the platform is already within the limit.
    EXPECT_EQ(Visits(6.1), "0101010");
}

TEST_F(MovingPlatform, RandomTimesAreDrawnForEverySegmentIncludingReversals) {
    auto* p = Make(Loop::PingPong, {{0, 0, 0}, {0, 0, 10}});
    p->m_useRandom = true;
    p->m_minTime = 0.5f;
    p->m_maxTime = 0.9f;
    std::vector<float> times;
    float lastTime = -1.0f;
    for (int i = 0; i < 300; ++i) {
        t.Frames(1, 0.02f);
        // A changed duration marks a new draw. Six seconds have room for six segments even at the
        // longest time of 0.9, which is where the minimum of six draws comes from.
        if (p->m_currentMoveTime != lastTime) {
            lastTime = p->m_currentMoveTime;
            times.push_back(lastTime);
        }
    }
    EXPECT_GE(times.size(), 6u);
    for (float s : times) {
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 0.9f);
    }
}

}  // namespace
