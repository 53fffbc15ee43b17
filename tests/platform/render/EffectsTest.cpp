/*
 * Tests the particle emitter, the trail and the speed lines by stepping them by hand with Simulate
 * or Record, so the elapsed time is exact and no frames need to run. Most checks read the live
 * state, such as particle counts or trail points, and some ask for the geometry and count its
 * vertices. The emitter fixture first stops the emitter and zeroes its rate, so particles come
 * only from what a test sets up.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpeedLines.h"
#include "platform/render/TrailRenderer.h"
#include "support/TestEngine.h"

namespace {

struct EmitterFixture : ::testing::Test {
    EmitterFixture() {
        node = t.scene().CreateNode("Emitter");
        e = node->AddComponent<ParticleEmitter>();
        e->Stop();  // it started on waking up, before the test could say otherwise
        e->m_rateOverTime = 0.0f;
    }
    // Steps in fixed slices of dt. The small margin absorbs rounding in s, which could otherwise
    // end just short of the target and add a step.
    void Run(float seconds, float dt = 0.01f) {
        for (float s = 0.0f; s < seconds - 1e-6f; s += dt) e->Simulate(dt);
    }
    TestEngine t{false};
    Node* node;
    ParticleEmitter* e;
};

}  // namespace

TEST_F(EmitterFixture, EmitsAtItsRateAndParticlesDieAtTheirLifetime) {
    e->m_rateOverTime = 50.0f;
    e->m_startLifetime = 0.5f;
    e->Play();
    Run(0.3f);
    // 50 a second for 0.3 s gives 15, and none has reached its lifetime of 0.5 s yet.
    EXPECT_NEAR(static_cast<float>(e->ParticleCount()), 15.0f, 1.0f);
    Run(1.0f);
    EXPECT_NEAR(static_cast<float>(e->ParticleCount()), 25.0f, 1.0f);  // half a second's worth alive
    e->Stop();
    // Longer than the lifetime, so the last particle emitted before Stop has died as well.
    Run(0.6f);
    EXPECT_EQ(e->ParticleCount(), 0u);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(EmitterFixture, AZeroLifetimeShowsNothingNew) {
    e->m_rateOverTime = 100.0f;
    e->m_bursts = {{0.0f, 20}};
    // Over the run the rate asks for 50 particles and the burst for 20, yet none may be counted
    // while the lifetime is zero.
    e->SetStartLifetime(0.0f);
    e->Play();
    Run(0.5f);
    EXPECT_EQ(e->ParticleCount(), 0u);
    e->SetStartLifetime(1.0f);
    Run(0.1f);
    EXPECT_GT(e->ParticleCount(), 0u);
}

TEST_F(EmitterFixture, BurstsGoOffAtTheirTimesEachCycle) {
    e->m_startLifetime = 10.0f;
    e->m_duration = 1.0f;
    e->m_bursts = {{0.0f, 5}, {0.5f, 7}};
    e->Play();
    // Play itself sets off the burst at time zero, before any Simulate. The lifetime of 10 s keeps
    // every particle alive, so the counts below only add up: 5, then 5 + 7, then 12 + 5.
    EXPECT_EQ(e->ParticleCount(), 5u);
    Run(0.45f);
    EXPECT_EQ(e->ParticleCount(), 5u);
    Run(0.1f);
    EXPECT_EQ(e->ParticleCount(), 12u);
    Run(0.5f);  // the next cycle starts with its first burst
    EXPECT_EQ(e->ParticleCount(), 17u);
    // Switched off in mid-cycle: the emitter must stop by itself once the current cycle of one
    // second runs out.
    e->m_looping = false;
    Run(2.0f);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(EmitterFixture, NeverHoldsMoreThanItsMaximum) {
    e->m_maxParticles = 30;
    e->m_startLifetime = 5.0f;
    e->Emit(100);
    EXPECT_EQ(e->ParticleCount(), 30u);
}

TEST_F(EmitterFixture, WorldSpaceParticlesStayWhereThrownLocalOnesMoveWithTheNode) {
    e->m_startLifetime = 5.0f;
    e->m_startSpeed = {0.0f, 0.0f};
    // World space is the emitter's default here; the second half of the test switches it off.
    e->Emit(1);
    node->SetPosition({10, 0, 0});
    EXPECT_NEAR(e->WorldPosition(e->Particles()[0]).x, 0.0f, 1e-5f);
    e->Clear();
    e->m_worldSpace = false;
    e->Emit(1);
    // The local particle was emitted with the node at x = 10 and must follow it to 20; a
    // world-space one would have stayed at 10.
    node->SetPosition({20, 0, 0});
    EXPECT_NEAR(e->WorldPosition(e->Particles()[0]).x, 20.0f, 1e-5f);
}

TEST_F(EmitterFixture, GravityPullsAndTheColourFadesOverLife) {
    e->m_startLifetime = 1.0f;
    e->m_startSpeed = {0.0f, 0.0f};
    e->m_gravity = {0, -10, 0};
    e->m_colorOverLife.keys = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    e->Emit(1);
    Run(0.5f);
    ASSERT_EQ(e->ParticleCount(), 1u);
    // Falling for 0.5 s at 10 gives about 0.5 * 10 * 0.25 = 1.25, so the limit of 1 leaves room
    // for the error of fixed steps.
    EXPECT_LT(e->Particles()[0].position.y, -1.0f);
    std::vector<FxVertex> v;
    e->AppendGeometry(v, FxView{});
    // One particle is a quad drawn as two triangles. At half its life the alpha is midway between
    // 1 and 0, give or take a step.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0].color.w, 0.5f, 0.02f);
}

TEST(ParticleEmitter, TheSameSeedThrowsTheSameParticles) {
    // Each call builds its own engine and emitter, so equal results can't come from shared state.
    auto throwTen = [] {
        TestEngine t(false);
        ParticleEmitter* e = t.scene().CreateNode("Emitter")->AddComponent<ParticleEmitter>();
        e->Stop();
        e->m_startLifetime = 1.0f;
        e->m_startSpeed = {1.0f, 5.0f};
        e->m_shapeAngle = 90.0f;
        e->Emit(10);
        std::vector<glm::vec3> v;
        for (const auto& p : e->Particles()) v.push_back(p.velocity);
        return v;
    };
    const auto first = throwTen();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(throwTen(), first);
    // Guards against a trivial pass in which every particle gets the same velocity.
    EXPECT_NE(first[0], first[1]);
}

TEST(TrailRenderer, KeepsTheLastSecondsOfPathAndForgetsOlderPoints) {
    TestEngine t(false);
    Node* n = t.scene().CreateNode("Trail");
    TrailRenderer* trail = n->AddComponent<TrailRenderer>();
    trail->m_time = 0.5f;
    trail->m_minVertexDistance = 0.05f;
    for (int i = 0; i <= 100; ++i) {
        // Each step moves 0.1, more than the minimum vertex distance of 0.05, so spacing alone
        // rejects no point.
        n->SetPosition({0, 0, static_cast<float>(i) * 0.1f});
        trail->Record(i * 0.01);
    }
    ASSERT_FALSE(trail->Points().empty());
    EXPECT_GE(trail->Points().front().time, 1.0 - 0.5 - 1e-9);
    EXPECT_NEAR(trail->Points().back().position.z, 10.0f, 1e-5f);
    std::vector<FxVertex> v;
    trail->AppendGeometry(v, FxView{{5, 0, 5}}, 1.0);
    // N points and the node's position give N stretches, each of six vertices.
    EXPECT_EQ(v.size(), trail->Points().size() * 6);  // each point and the node's position join up
    trail->m_time = 0.1f;  // shortened at run time
    // The node hasn't moved since the last call, but Record must still drop the points older than
    // the new limit.
    trail->Record(1.01);
    EXPECT_GE(trail->Points().front().time, 1.01 - 0.1 - 1e-9);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
}

TEST(TrailRenderer, ReparentingTheNodeNeitherMovesNorCutsTheTrail) {
    TestEngine t(false);
    Node* holder = t.scene().CreateNode("Hand");
    holder->SetPosition({3, 0, 0});
    Node* n = t.scene().CreateNode("Trail", holder);
    TrailRenderer* trail = n->AddComponent<TrailRenderer>();
    trail->Record(0.0);
    holder->SetPosition({3, 0, 1});
    trail->Record(0.1);
    n->SetParent(nullptr, true);  // detached: stays where it was
    trail->Record(0.2);
    // Three calls leave two points: detaching keeps the world position, so the third call finds no
    // movement to record. Points held in the parent's space would have jumped by 3 along x.
    ASSERT_EQ(trail->Points().size(), 2u);
    EXPECT_EQ(trail->Points()[0].position, glm::vec3(3, 0, 0));
    EXPECT_EQ(trail->Points()[1].position, glm::vec3(3, 0, 1));
}

TEST(SpeedLines, FadeInWhenShownAndOutWhenHidden) {
    TestEngine t(false);
    SpeedLines* s = t.scene().CreateNode("Lines")->AddComponent<SpeedLines>();
    s->m_fadeTime = 0.2f;
    s->SetShown(false);
    // More than twice the fade time, so the lines are fully hidden whatever intensity they began
    // with.
    s->Simulate(0.5f);
    std::vector<FxVertex> v;
    s->AppendGeometry(v, FxView{});
    EXPECT_TRUE(v.empty());
    s->SetShown(true);
    s->Simulate(0.1f);
    EXPECT_NEAR(s->Intensity(), 0.5f, 1e-5f);
    s->Simulate(0.2f);
    // 0.3 s of a 0.2 s fade has passed in all, so the intensity must stop at 1 and not run on to
    // 1.5.
    EXPECT_FLOAT_EQ(s->Intensity(), 1.0f);
    s->AppendGeometry(v, FxView{});
    EXPECT_FALSE(v.empty());
    for (const auto& streak : s->Streaks()) {
        EXPECT_GE(streak.radius, s->m_innerRadius);
        EXPECT_LE(streak.radius, s->m_outerRadius);
    }
}
