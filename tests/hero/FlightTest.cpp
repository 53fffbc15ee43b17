#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "FlightScene.h"
#include "game/Game.h"
#include "hero/FlightRecord.h"
#include "hero/Hero.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Node.h"

namespace {

float Height(FlightScene& s) { return s.hero().HeroPosition().y - (s.ground().Position().y + 1.0f); }

// One step of each kind on a hero that stands still at the start: falling and
// climbing steps leave the velocity inside the envelope, a dive step leaves it as it was.
TEST(FlightEnvelope, HoldsAfterFallingAndClimbingStepsAndNotInADive) {
    enum Kind { Fall, Climb, Dive };
    struct Case {
        Kind kind;
        glm::vec3 velocity;
    };
    const Case cases[] = {
        {Fall, {3, -55, 45}},   {Fall, {-2, 50, -5}},   {Fall, {0, -10, 12}},  {Climb, {4, -60, 50}},
        {Climb, {-1, 45, -8}},  {Climb, {0, -39, 29}},  {Dive, {5, -70, 45}},  {Dive, {0, -41, 12}},
    };
    for (const Case& c : cases) {
        FlightScene s;
        Hero& hero = s.hero();
        // 10 above the ground a climb does not dive by height; 30 above, its step dives.
        hero.GetNode()->SetPosition({0, c.kind == Dive ? 30.0f : 10.0f, 0});
        s.body().SetVelocity(c.velocity);
        if (c.kind == Fall)
            hero.MoveDown();
        else
            hero.MoveUp();
        const glm::vec3 v = s.body().Velocity();
        if (c.kind == Dive) {
            EXPECT_EQ(v, c.velocity) << "a dive step is not clamped";
        } else {
            EXPECT_TRUE(FlightRecord::InEnvelope(v)) << "kind " << c.kind << " from " << c.velocity.y << ": " << v.x << ", "
                                                     << v.y << ", " << v.z;
            EXPECT_EQ(v.x, 0.0f);
        }
    }
}

TEST(Flight, ADiveHoldsWhileTheTouchIsHeldAndOneReleaseEndsIt) {
    FlightScene s;
    Hero& hero = s.hero();
    int heldWithoutDive = 0;
    bool diving = false;
    s.AfterHeroStep([&] {
        if (diving && hero.State().pressed && !hero.State().diving) ++heldWithoutDive;
    });
    s.Press();
    // 30 above the ground is above the hero's ceiling: the first climbing step dives.
    ASSERT_TRUE(s.StepUntil([&] { return hero.State().diving; }, 60));
    diving = true;
    ASSERT_TRUE(s.StepUntil([&] { return Height(s) < 6.0f; }, 400)) << "it comes down";
    EXPECT_EQ(heldWithoutDive, 0) << "held through the descent below the ceiling, it kept diving";
    EXPECT_LT(Height(s), hero.m_tuning.m_maxHieghtToGround);

    diving = false;
    s.Release();
    s.Steps(1);
    EXPECT_FALSE(hero.State().diving);
    s.Press();
    const float vy = s.body().Velocity().y;
    s.Steps(10);
    EXPECT_FALSE(hero.State().diving) << "pressed again low and fast, it climbs";
    EXPECT_GT(s.body().Velocity().y, vy + 10.0f);
}

// Held from the first press on, 10 above the ground: the jump at 0.35 s,
// falling until 0.7 s, climbing from then on and the dive by low speed from 2 s.
TEST(Flight, TheStartRunsOnItsTimeline) {
    FlightScene s;
    Hero& hero = s.hero();
    s.ground().SetPosition({0, 19, 400});
    hero.m_tuning.m_maxHieghtToGround = 1000.0f;
    hero.m_tuning.m_minVelocityToDive = 1000.0f;  // every climbing step is slow enough
    struct Sample {
        double t;
        glm::vec3 v;
        bool climbing;
        bool dive;
    };
    std::vector<Sample> samples;
    double pressed = 0.0;
    s.AfterHeroStep([&] {
        const FlightState state = hero.State();
        if (state.started) samples.push_back({s.Time() - pressed, s.body().Velocity(), state.pressed && state.canUpMove, state.diving});
    });
    pressed = s.Time();
    s.Press();
    s.Steps(120);

    double impulse = -1.0, firstClimb = -1.0, firstDive = -1.0;
    float lastVy = 0.0f;
    for (size_t i = 0; i < samples.size(); ++i) {
        const Sample& x = samples[i];
        const bool impulseNow = impulse < 0 && x.v.z > 0.0f;
        if (impulseNow) impulse = x.t;
        if (firstClimb < 0 && x.climbing) firstClimb = x.t;
        if (firstDive < 0 && x.dive) firstDive = x.t;
        if (impulse > 0 && !impulseNow && firstClimb < 0) {
            EXPECT_LE(x.v.y, lastVy) << "held before 0.7 s it only falls, at " << x.t;
            EXPECT_NEAR(x.v.z, hero.m_tuning.m_startForce.z, 1e-3f);
        }
        lastVy = x.v.y;
    }
    EXPECT_GE(impulse, 0.35);
    EXPECT_LT(impulse, 0.35 + 3 * FlightScene::Step);
    EXPECT_GE(firstClimb, 0.7);
    EXPECT_LT(firstClimb, 0.7 + 2 * FlightScene::Step);
    EXPECT_GE(firstDive, 2.0);
    EXPECT_LT(firstDive, 2.0 + 2 * FlightScene::Step);
}

// The climb's ray runs against every layer but "Ignore Raycast", the hero's
// own included: it starts inside the body and passes between the legs, so
// an upright climb still measures the ground.
TEST(Flight, AClimbDivesByHeightOnlyOverGroundFartherThanTheCeiling) {
    struct Case {
        bool ground;
        float below;
        bool dives;
    };
    for (const Case& c : {Case{false, 0, false}, Case{true, 10, false}, Case{true, 40, true}}) {
        FlightScene s;
        Hero& hero = s.hero();
        s.ground().SetActive(c.ground);
        s.ground().SetPosition({0, 30 - c.below - 1, 400});
        s.Steps(1);
        hero.GetNode()->SetRotation(glm::quat(1, 0, 0, 0));
        s.body().SetVelocity({0, 10, 5});
        hero.MoveUp();
        EXPECT_EQ(hero.State().diving, c.dives) << "ground " << c.ground << " " << c.below << " below";
    }
}

TEST(Flight, AClimbWithNothingBelowNeverDivesByHeight) {
    FlightScene s;
    Hero& hero = s.hero();
    s.ground().SetActive(false);
    hero.m_tuning.m_minVelocityToDive = 0.0f;
    bool dived = false;
    s.AfterHeroStep([&] { dived = dived || hero.State().diving; });
    s.Press();
    s.Steps(250);
    EXPECT_TRUE(hero.State().canUpMove);
    EXPECT_GT(hero.HeroPosition().y, 60.0f) << "it climbed for seconds";
    EXPECT_FALSE(dived);
}

TEST(Flight, TheFirstStepOfANewRunMeasuresItsMotionFromWhereTheLastRunEnded) {
    FlightScene s;
    Hero& hero = s.hero();
    s.Press();
    s.Steps(60);
    s.Release();
    s.Steps(30);
    const glm::vec3 last = hero.State().lastPos;
    const float attitude = hero.State().attitude;
    ASSERT_GT(last.z, 5.0f);
    s.game().Restart();
    EXPECT_EQ(hero.State().lastPos, last);
    EXPECT_EQ(hero.State().attitude, attitude);
    const glm::vec3 start = hero.HeroPosition();

    glm::vec3 firstDir(0.0f);
    bool seen = false, woundUp = false;
    s.AfterHeroStep([&] {
        // The step after the one that ends the wind-up is the first that flies.
        if (!seen && woundUp) {
            seen = true;
            firstDir = hero.State().motion;
        }
        woundUp = hero.State().started && !hero.State().windingUp;
    });
    s.Press();
    ASSERT_TRUE(s.StepUntil([&] { return seen; }, 60));
    EXPECT_NEAR(glm::length(firstDir - (start - last)), 0.0f, 1e-3f);
}

// Held climbing at a steady speed, the light pulses come every k x 0.2 + 0.04
// seconds plus 0.02, k = Clamp(20 / (speed - 10) - 1, 0, 1.2); a step more at most.
TEST(Flight, ClimbingPacesLightPulsesByTheSpeed) {
    struct Case {
        float speed;
        float spacing;
    };
    for (const Case& c : {Case{10, 0.30f}, Case{20, 0.26f}, Case{30, 0.06f}, Case{45, 0.06f}, Case{5, 0.06f}}) {
        FlightScene s;
        Hero& hero = s.hero();
        s.ground().SetActive(false);
        s.AfterHeroStep([&] {
            s.body().SetVelocity({0, 0, c.speed});
            hero.MoveUp();
        });
        const double from = s.Time();
        s.Steps(150);
        std::vector<double> times;
        for (const auto& f : Haptics::Recorder()->Impacts())
            if (f.strength == HapticImpact::Light && f.time > from) times.push_back(f.time);
        ASSERT_GE(times.size(), 5u) << "speed " << c.speed;
        const double spacing = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
        EXPECT_GE(spacing, c.spacing + 0.01) << "speed " << c.speed;
        EXPECT_LE(spacing, c.spacing + 0.045) << "speed " << c.speed;
    }
}

}  // namespace
