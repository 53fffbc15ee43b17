/*
 * Checks what the player sees and hears in flight: boost bar, hand trails, dust, wind, ring sounds
 * and ground warning. Most tests build a fresh flight scene, force the hero's position or
 * velocity, advance it in steps of 0.02 s and read the state of the component concerned or the
 * sounds recorded. Because the flight alters the velocity on its own, tests that need a steady
 * speed write it again for each step. The ground warning is asked directly, without a scene.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FlightScene.h"
#include "data/RingStreakSound.h"
#include "data/SoundsMan.h"
#include "game/Game.h"
#include "hero/DustEffect.h"
#include "hero/HandsTrail.h"
#include "hero/Hero.h"
#include "hero/HeroBooster.h"
#include "hero/HeroShadow.h"
#include "level/SceneObject.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace {

// The reference points into the scene's own nodes, so it is good only as long as the scene passed
// in.
HeroBooster& Booster(FlightScene& s) { return *s.hero().GetNode()->Find("Body/Booster")->GetComponent<HeroBooster>(); }

TEST(Booster, TheBoostPushesUntilTheBarHasDrainedToOneHalfThenTheBarKeepsDraining) {
    FlightScene s;
    HeroBooster& b = Booster(s);
    b.ResetSlider(10);
    b.UpdateSlider(10);
    s.Steps(300);
    EXPECT_NEAR(b.BarValue(), 10.0f, 0.01f) << "the bar fills toward the ring score";
    s.Press();
    s.Steps(60);  // in flight
    b.AplyBooster();
    // Applying the boost hands the hero's movement over to the booster's action and switches
    // gravity off, both before the next step.
    EXPECT_TRUE(s.hero().finishMovement == (FinishMovement::Of<HeroBooster, &HeroBooster::BoosterAction>(&b)));
    EXPECT_FALSE(s.body().UseGravity());
    float last = b.BarValue();
    int boosting = 0;
    // Keeps the bar's value from before each step, so after the loop one half lies between two
    // neighbouring steps. The limit of 1000 ends the loop if the boost never stops.
    while (b.m_applyBooster && boosting < 1000) {
        last = b.BarValue();
        s.Steps(1);
        ++boosting;
    }
    EXPECT_GT(last, 0.5f) << "it boosted while above one half";
    EXPECT_LE(b.BarValue(), 0.5f) << "and stopped as soon as it was not";
    EXPECT_GT(boosting, 50);
    const float stopped = b.BarValue();
    s.Steps(50);
    EXPECT_LT(b.BarValue(), stopped * 0.5f) << "then it drains toward 0";
    // A new ring score would make an unused bar climb toward 10 again; here it must stay below the
    // value at which the boost stopped.
    b.UpdateSlider(10);
    s.Steps(50);
    EXPECT_LT(b.BarValue(), stopped) << "used once in the run, it never fills again";
}

TEST(Booster, UntilAppliedTheBarOnlyEasesTowardTheRingScore) {
    FlightScene s;
    HeroBooster& b = Booster(s);
    b.Reset();
    EXPECT_EQ(b.BarValue(), 0.0f);
    s.Steps(100);
    EXPECT_EQ(b.BarValue(), 0.0f) << "no ring score: nothing to fill toward";
    EXPECT_FALSE(b.m_applyBooster);
}

// A trail that shrank below 0.15 s comes off its hand and stays in the world;
// the next fast climb must put it back on the hand, or it would draw from
// where it was left.
TEST(HandTrails, AShrunkTrailComesOffItsHandAndTheNextFastClimbPutsItBack) {
    FlightScene s;
    HandsTrail& hands = *s.hero().m_handsTrail;
    ASSERT_TRUE(hands.m_enableTrail);
    TrailRenderer* trail = hands.m_trailRenders[0].Get();
    Node* hand = hands.m_hands[0].Get();
    // The trail's time eases with each call, so it is asked for once a step, 120 times, to let it
    // grow before it shrinks.
    for (int i = 0; i < 120; ++i) {
        hands.ShowTrail(true);
        s.Steps(1);
    }
    EXPECT_EQ(trail->GetNode()->Parent(), hand);
    EXPECT_TRUE(hand->ActiveSelf());
    while (hands.m_TrailTime >= 0.15f) {
        hands.ShowTrail(false);
        s.Steps(1);
    }
    hands.ShowTrail(false);  // both trails have now eased below 0.15 in a call
    EXPECT_NE(trail->GetNode()->Parent(), hand);
    const glm::vec3 left = trail->GetNode()->Position();
    EXPECT_FALSE(hand->ActiveSelf());
    // Moving the hero carries the hands along, so a trail still attached would move with them.
    s.hero().GetNode()->SetPosition({0, 40, 10});
    EXPECT_EQ(trail->GetNode()->Position(), left) << "off the hand it stays where it was";
    // Just above the speed threshold, and with no step after it: the call itself must reattach the
    // trail and move it to the hand.
    hands.Activate(hands.m_minSpeedAtcivate + 1.0f, false);
    EXPECT_EQ(trail->GetNode()->Parent(), hand);
    EXPECT_EQ(trail->GetNode()->Position(), hand->Position());
    EXPECT_TRUE(hand->ActiveSelf());
}

TEST(HandTrails, NotInUseTheFlightsCallsShowNothing) {
    FlightScene s;
    HandsTrail& hands = *s.hero().m_handsTrail;
    hands.m_enableTrail = false;
    hands.Activate(100.0f, true);
    EXPECT_FALSE(hands.m_hands[0]->ActiveSelf());
    EXPECT_EQ(hands.m_TrailTime, 0.0f);
}

struct DustCase {
    const char* what;
    float forward;
    bool parachute;
    bool shows;
};

// GoogleTest finds this by argument lookup and prints the text in place of the raw bytes of the
// case; it has to stay in the namespace of the struct.
void PrintTo(const DustCase& c, std::ostream* os) { *os << c.what; }

class Dust : public ::testing::TestWithParam<DustCase> {};

// Skimming 2 above the flat ground (within the 3.5 reach of the dust).
TEST_P(Dust, ShowsOnlyWhenFastAndLowAndNeverUnderTheParachute) {
    const DustCase& c = GetParam();
    FlightScene s;
    DustEffect& dust = *s.hero().m_dustEffect;
    // Switched off once before the flight; the 30 steps that follow must not switch it on again.
    if (c.parachute) dust.DisableDetect();
    // Position and speed are written anew before each step, so the hero neither sinks, drifts out
    // of reach nor slows while the lifetime builds up.
    for (int i = 0; i < 30; ++i) {
        s.hero().GetNode()->SetPosition({0, 2, 0});
        s.body().SetVelocity({0, 0, c.forward});
        s.Steps(1);
    }
    EXPECT_EQ(dust.m_lifeTime > 0.1f, c.shows) << dust.m_lifeTime;
    EXPECT_EQ(dust.m_DustParticle->startLifetime(), dust.m_lifeTime);
}

// The middle case pins the comparison as strict: at exactly 12 there is no dust.
INSTANTIATE_TEST_SUITE_P(Skims, Dust,
                         ::testing::Values(DustCase{"fast and low", 20.0f, false, true},
                                           DustCase{"exactly at the speed threshold", 12.0f, false, false},
                                           DustCase{"fast and low under the parachute", 20.0f, true, false}));

TEST(DustAtACrash, TheCloudsLifetimeDropsToZeroAtOnce) {
    FlightScene s;
    DustEffect& dust = *s.hero().m_dustEffect;
    for (int i = 0; i < 30; ++i) {
        s.hero().GetNode()->SetPosition({0, 2, 0});
        s.body().SetVelocity({0, 0, 20});
        s.Steps(1);
    }
    // The cloud has to be there first, or a lifetime of zero after the crash would show nothing.
    ASSERT_GT(dust.m_lifeTime, 0.1f);
    s.Press();
    // No step follows, so the crash call itself must clear the lifetime rather than let it ease
    // out.
    s.hero().GameOver();
    EXPECT_EQ(dust.m_lifeTime, 0.0f);
}

TEST(Sounds, OnlyTheFirstTouchOfARunJumpsWithASound) {
    FlightScene s;
    s.Press();
    EXPECT_EQ(s.Played("jump"), 1);
    s.Release();
    s.Steps(20);
    s.Press();
    // The count covers the whole run, so 1 here means that the second touch added no sound.
    EXPECT_EQ(s.Played("jump"), 1);
}

// The wind's loop as the hero flies at a forward speed, set before each step.
class Wind : public ::testing::Test {
protected:
    AudioSource& wind() { return *s.hero().GetNode()->Find("Wind")->GetComponent<AudioSource>(); }
    // Three steps at one speed, written before each, give the wind time to follow it.
    void Fly(float speed) {
        for (int i = 0; i < 3; ++i) {
            s.body().SetVelocity({0, 0, speed});
            s.Steps(1);
        }
    }
    // The mute is static and would carry over into later tests. Resetting it here also covers a
    // test that a failed ASSERT leaves early.
    void TearDown() override { SoundsMan::MuteSFX(false); }
    FlightScene s;
};

TEST_F(Wind, SilentBeforeTheFirstTouchThenLouderAndHigherWithSpeed) {
    Fly(30.0f);
    EXPECT_FALSE(wind().IsPlaying()) << "standing on the start rock";
    s.Press();
    Fly(10.0f);
    EXPECT_FALSE(wind().IsPlaying()) << "at the slowest speed that makes none";
    float pitch = 0.0f, volume = 0.0f;
    // Each speed must beat the one before in both pitch and volume, starting from zero.
    for (float speed : {15.0f, 25.0f, 40.0f}) {
        Fly(speed);
        ASSERT_TRUE(wind().IsPlaying()) << speed;
        EXPECT_GT(wind().pitch(), pitch) << speed;
        EXPECT_GT(wind().volume(), volume) << speed;
        pitch = wind().pitch();
        volume = wind().volume();
    }
    // The same pitch at 80 as at 40 means that the highest pitch is reached by 40 at the latest.
    Fly(80.0f);
    EXPECT_FLOAT_EQ(wind().pitch(), pitch) << "past the top speed it stays at its highest";
    Fly(5.0f);
    EXPECT_FALSE(wind().IsPlaying()) << "slow again: quiet";
}

TEST_F(Wind, StopsWhileSoundIsMutedAndAfterACrash) {
    s.Press();
    Fly(30.0f);
    ASSERT_TRUE(wind().IsPlaying());
    // The setting is followed during the flight's steps: muting stops the loop, and unmuting
    // brings it back without another touch.
    SoundsMan::MuteSFX(true);
    Fly(30.0f);
    EXPECT_FALSE(wind().IsPlaying());
    SoundsMan::MuteSFX(false);
    Fly(30.0f);
    EXPECT_TRUE(wind().IsPlaying());
    s.hero().GameOver();
    Fly(30.0f);
    EXPECT_FALSE(wind().IsPlaying());
}

// Rings ahead along a level flight, each one in the hero's way (T, taken)
// or well above it (M, flown past): the run of rings taken without a miss,
// as the streak counts it after each ring and as the ring sound rises.
TEST(RingStreak, CountsTheRingsTakenInARowAndAMissEndsIt) {
    struct Case {
        std::string rings;
        std::vector<int> streaks;  // after each ring is passed
    };
    const Case cases[] = {
        {"TTT", {1, 2, 3}},
        {"TMT", {1, 0, 1}},
        {"MMTT", {0, 0, 1, 2}},
        {"TTMTTTT", {1, 2, 0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        FlightScene s;
        // Without the ground the hero can meet nothing but the rings.
        s.ground().SetActive(false);
        Scene& scene = s.test().scene();
        const float start = s.hero().HeroPosition().z, height = s.hero().HeroPosition().y;
        std::vector<float> ringZ;
        for (size_t i = 0; i < c.rings.size(); ++i) {
            Node* ring = scene.CreateNode("Ring");
            ring->SetTag("Ring");
            ringZ.push_back(start + 12.0f + 8.0f * static_cast<float>(i));
            // The rings stand 12, 20, 28 and so on ahead. A ring to be missed is 15 higher; its
            // box reaches 3 down from there, leaving 12 between it and the hero's height.
            ring->SetPosition({0.0f, height + (c.rings[i] == 'T' ? 0.0f : 15.0f), ringZ.back()});
            auto* box = ring->AddComponent<BoxCollider>();
            box->SetTrigger(true);
            // At speed 20 the hero moves 0.4 a step, less than this depth of 0.7, so it cannot
            // step over the box.
            box->SetSize({6, 6, 0.7f});
            auto* object = ring->AddComponent<SceneObject>();
            object->m_rings = 1;
            object->m_mesh = Ref<Node>(scene.CreateNode("Mesh", ring));
        }
        // Written again after each hero step, which keeps the flight level although the touch and
        // gravity act on it.
        s.AfterHeroStep([&] { s.body().SetVelocity({0, 0, 20}); });
        s.Press();
        std::vector<int> streaks;
        for (float z : ringZ) {
            // The streak is read 2 past a ring, when a miss has been counted too and the next
            // ring's centre is still 6 away.
            ASSERT_TRUE(s.StepUntil([&] { return s.hero().HeroPosition().z > z + 2.0f; }, 200)) << c.rings;
            streaks.push_back(s.hero().RingStreak());
        }
        EXPECT_EQ(streaks, c.streaks) << c.rings;
        // Every ring rings; from the second in a row a whoosh follows, a step higher each time.
        std::vector<float> pitches;
        int rings = 0;
        for (const auto& p : Audio::Recorder()->PlayedSounds()) {
            rings += p.clip == "ring";
            if (p.clip == "ring_streak") pitches.push_back(p.pitch);
        }
        EXPECT_EQ(rings, static_cast<int>(std::count(c.rings.begin(), c.rings.end(), 'T'))) << c.rings;
        // For TTMTTTT the streaks are 1, 2, 0, 1, 2, 3, 4, so whooshes are due for 2, 2, 3 and 4:
        // the miss sends the pitch back down.
        std::vector<float> want;
        for (int streak : c.streaks)
            if (streak >= 2) want.push_back(RingStreakSound::Pitch(streak));
        ASSERT_EQ(pitches.size(), want.size()) << c.rings;
        // Compared as ratios to the first whoosh, so a factor common to all of them cancels out.
        // With none, as for TMT, the loop does not run and front() is not called on an empty
        // vector.
        for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(pitches[i] / pitches.front(), want[i] / want.front(), 1e-4f) << c.rings << " whoosh " << i;
    }
}

// The ground warning comes when the sink would reach the ground within its
// time, low enough to matter; never while climbing or level.
TEST(HeroShadow, WarnsOfTheGroundOnlyWhenASinkWouldReachItSoon) {
    // The answer depends only on the two limits set here and the arguments, so no node or scene is
    // needed.
    HeroShadow shadow;
    shadow.m_warnTime = 0.9f;
    shadow.m_warnHeight = 8.0f;
    // A sink is a downward speed, so the time left is height over sink, and a negative sink means
    // climbing.
    struct Case {
        float height, sink;
        bool warns;
    } cases[] = {
        {3.0f, 10.0f, true},   // 0.3 s away
        {7.0f, 10.0f, true},   // 0.7 s
        {9.5f, 10.0f, false},  // too far, whatever the sink
        {7.0f, 30.0f, true},
        {5.0f, 4.0f, false},   // 1.25 s away
        {1.0f, 0.0f, false},   // level
        {1.0f, -5.0f, false},  // climbing
        {-1.0f, 10.0f, false}, // nothing below
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadow.Warns(c.height, c.sink), c.warns) << c.height << " over the ground sinking at " << c.sink;
}

}  // namespace
