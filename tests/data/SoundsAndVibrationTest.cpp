/*
 * Checks sound effects, click sounds, the ring streak and vibration through backends that record
 * what they are asked to play. Sounds are children of the SoundsMan node, looked up by name, and
 * one that is already playing is played on a temporary copy, so the tests count children as well
 * as recorded plays. Vibration is limited in time for each strength, which is why those tests step
 * the clock with care. Both mute switches are static and are cleared before and after each test.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "data/RingStreakSound.h"
#include "data/SoundsMan.h"
#include "data/Stats.h"
#include "data/Vibro.h"
#include "game/Game.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHaptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "support/TestEngine.h"

namespace {

// Builds a SoundsMan with four sounds, each a child node named after its clip; a play of any other
// name has nothing to find.
class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        SoundsMan::MuteSFX(false);
        sounds = t.scene().CreateNode("Sounds");
        sounds->AddComponent<SoundsMan>();
        for (const char* name : {"ring", "jewel", "click", "ring_streak"}) {
            auto* source = t.scene().CreateNode(name, sounds)->AddComponent<AudioSource>();
            source->SetClip(name);
        }
        t.Frames(1);
    }
    void TearDown() override { SoundsMan::MuteSFX(false); }
    size_t Played() const { return Audio::Recorder()->PlayedSounds().size(); }

    TestEngine t{false};
    Node* sounds = nullptr;
};

TEST_F(Sounds, AKnownSoundPlaysAndAnUnknownOneDoesNot) {
    EXPECT_TRUE(SoundsMan::Play("ring", 0));
    EXPECT_FALSE(SoundsMan::Play("bell", 0));
    ASSERT_EQ(Played(), 1u);
    EXPECT_EQ(Audio::Recorder()->PlayedSounds()[0].clip, "ring");
}

TEST_F(Sounds, ASoundStillPlayingOverlapsWithACopyThatGoesTwoSecondsLater) {
    ASSERT_TRUE(SoundsMan::Play("ring", 0));
    ASSERT_TRUE(SoundsMan::Play("ring", 0));
    EXPECT_EQ(Played(), 2u);
    // Four originals and one copy.
    EXPECT_EQ(sounds->ChildCount(), 5u) << "a copy next to the four sounds";
    // Just past the copy's two seconds, so it must have been taken out again.
    t.RunUntil(t.engine().GetClock().Time() + 2.1);
    EXPECT_EQ(sounds->ChildCount(), 4u);
}

TEST_F(Sounds, MutedNothingPlaysOrStopsButWhatPlaysGoesOn) {
    ASSERT_TRUE(SoundsMan::Play("jewel", 0));
    SoundsMan::MuteSFX(true);
    EXPECT_FALSE(SoundsMan::Play("ring", 0));
    // While muted, Stop is refused as well and the jewel sound goes on.
    EXPECT_FALSE(SoundsMan::Stop("jewel"));
    EXPECT_TRUE(sounds->FindChild("jewel")->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_EQ(Played(), 1u);
}

TEST_F(Sounds, APitchedPlayIsAlwaysACopyAndLeavesTheOriginalsPitch) {
    // The original is idle here, so a plain play would have used it; a pitched one still takes a
    // copy, which keeps the changed pitch off the original.
    ASSERT_TRUE(SoundsMan::PlayPitch("ring", 1.5f, 0));
    auto* original = sounds->FindChild("ring")->GetComponent<AudioSource>();
    EXPECT_FALSE(original->IsPlaying());
    EXPECT_EQ(original->pitch(), 1.0f);
    ASSERT_EQ(Played(), 1u);
    EXPECT_FLOAT_EQ(Audio::Recorder()->PlayedSounds()[0].pitch, 1.5f);
}

TEST_F(Sounds, ACopyUsedAgainPlaysAtTheSoundsOwnPitchAndLeavesAgain) {
    ASSERT_TRUE(SoundsMan::PlayPitch("ring", 1.5f, 0));
    t.RunUntil(t.engine().GetClock().Time() + 2.1);
    ASSERT_EQ(sounds->ChildCount(), 4u) << "the pitched copy has gone";
    ASSERT_TRUE(SoundsMan::Play("ring", 0));
    ASSERT_TRUE(SoundsMan::Play("ring", 0));  // over itself: on a copy, perhaps the one used before
    ASSERT_EQ(Played(), 3u);
    // Entry 0 is the pitched play, 1 the original and 2 the copy. If that copy is the one from
    // before, its pitch of 1.5 must have been set back.
    EXPECT_FLOAT_EQ(Audio::Recorder()->PlayedSounds()[2].pitch, 1.0f);
    EXPECT_EQ(sounds->ChildCount(), 5u);
    t.RunUntil(t.engine().GetClock().Time() + 2.1);
    EXPECT_EQ(sounds->ChildCount(), 4u);
}

// A button or switch that takes the click clicks; one that does not, or with the sound off, is silent.
TEST_F(Sounds, EveryControlThatTakesAClickClicksUnlessTheSoundIsOff) {
    Node* ui = t.scene().CreateNode("UI");
    Button* button = t.scene().CreateNode("Button", ui)->AddComponent<Button>();
    Toggle* toggle = t.scene().CreateNode("Toggle", ui)->AddComponent<Toggle>();
    // The button appears three times with different states, so each round sets both its
    // interactable flag and the mute anew.
    const struct {
        const char* what;
        UiControl* control;
        bool interactable, muted;
        size_t clicks;
    } cases[] = {
        {"button", button, true, false, 1}, {"switch", toggle, true, false, 1},
        {"greyed button", button, false, false, 0}, {"button, sound off", button, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so only this click's sounds are counted.
        Audio::Recorder()->ClearRecord();
        c.control->interactable(c.interactable);
        SoundsMan::MuteSFX(c.muted);
        c.control->Click();
        const auto& played = Audio::Recorder()->PlayedSounds();
        EXPECT_EQ(static_cast<size_t>(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip == "click"; })), c.clicks);
    }
}

TEST_F(Sounds, TheRingStreakRisesWithEachRingUpToALimit) {
    EXPECT_FALSE(RingStreakSound::Play(1)) << "one ring is no streak";
    float last = 0.0f;
    // Goes past the limit on purpose: the pitch may not fall at any step, and at 12 rings it must
    // still be that of 10.
    for (int rings = 2; rings <= 12; ++rings) {
        ASSERT_TRUE(RingStreakSound::Play(rings));
        const float pitch = Audio::Recorder()->PlayedSounds().back().pitch;
        EXPECT_EQ(Audio::Recorder()->PlayedSounds().back().clip, "ring_streak");
        EXPECT_GE(pitch, last);
        last = pitch;
    }
    EXPECT_FLOAT_EQ(last, RingStreakSound::Pitch(10)) << "it stops rising";
    EXPECT_GT(last, RingStreakSound::Pitch(2));
    SoundsMan::MuteSFX(true);
    EXPECT_FALSE(RingStreakSound::Play(3));
}

// Records impacts in place of a device's motor, with the clock under the test's control.
class Vibration : public ::testing::Test {
protected:
    void SetUp() override {
        Haptics::SetBackend(std::make_unique<RecordingHaptics>());
        Vibro::Mute(false);
        // Moves the clock off zero, so the first impact of a test is not measured close to the
        // start of time.
        t.RunUntil(1.0, 0.01f);
    }
    void TearDown() override { Vibro::Mute(false); }
    size_t Felt() const { return Haptics::Recorder()->Impacts().size(); }
    // Steps of 0.01 s keep a wait of 0.03 s well inside the 50 ms spacing; coarse frames could
    // overshoot it.
    void Wait(double seconds) { t.RunUntil(t.engine().GetClock().TimePrecise() + seconds, 0.01f); }

    TestEngine t{false};
};

TEST_F(Vibration, OneStrengthIsSpacedBy50MillisecondsAndStrengthsAreApart) {
    Vibro::Medium();
    Wait(0.03);
    Vibro::Medium();
    EXPECT_EQ(Felt(), 1u) << "0.03 s apart: one impact";
    // The refused impact must not start the spacing again: this moment is 0.06 s after the impact
    // that played but only 0.03 s after the refused one.
    Wait(0.03);
    Vibro::Medium();
    EXPECT_EQ(Felt(), 2u) << "0.06 s after the first: another";
    Vibro::Light();
    EXPECT_EQ(Felt(), 3u) << "another strength in the same frame";
}

// Three frames at 60 fps are exactly the spacing: every impact plays, at any
// moment of a long run (a float clock lost about half of them).
TEST_F(Vibration, ImpactsExactlyFiftyMillisecondsApartAllPlay) {
    // Far into the run a float's steps are coarse enough to make a gap of exactly 0.05 s come out
    // slightly short.
    t.RunUntil(100.0, 1.0f / 60);
    const size_t before = Felt();
    for (int i = 0; i < 200; ++i) {
        Vibro::Medium();
        t.Frames(3, 1.0f / 60);
    }
    EXPECT_EQ(Felt() - before, 200u);
    // Three frames after the loop's last impact, so this one plays as number 201; the next follows
    // after two frames, about 0.033 s, and is dropped.
    Vibro::Medium();
    t.Frames(2, 1.0f / 60);
    Vibro::Medium();
    EXPECT_EQ(Felt() - before, 201u) << "two frames apart: one";
}

TEST_F(Vibration, MutedNothingIsFeltButTheSpacingStillCounts) {
    Vibro::Mute(true);
    Vibro::Heavy();
    EXPECT_EQ(Felt(), 0u);
    Vibro::Mute(false);
    // No time has passed since the muted call, so this one falls within its spacing and is dropped
    // although the mute is off.
    Vibro::Heavy();
    EXPECT_EQ(Felt(), 0u) << "the muted impact took this moment";
    Wait(0.06);
    Vibro::Heavy();
    EXPECT_EQ(Felt(), 1u);
}

TEST_F(Vibration, AfterARewardedVideoThePlayersOwnMuteSettingsComeBack) {
    Node* gameNode = t.scene().CreateNode("game");
    // Switched off before Game is added, so the test drives it through the two ad calls alone.
    gameNode->SetActive(false);
    Game* game = gameNode->AddComponent<Game>();
    // Both settings are tried, since code that simply switched everything on after the video would
    // pass with false alone.
    for (const bool mutedBefore : {true, false}) {
        // Stats holds the player's choice, while SoundsMan and Vibro hold the live state; they are
        // set alike here, as they would be before a video.
        Stats::Instance().muteSFX(mutedBefore);
        Stats::Instance().muteVibro(mutedBefore);
        SoundsMan::MuteSFX(mutedBefore);
        Vibro::Mute(mutedBefore);
        game->AdShown(true);
        // During the video both are off whatever the player chose.
        EXPECT_TRUE(SoundsMan::IsMuted());
        EXPECT_FALSE(Haptics::IsEnabled());
        game->AdHidden(true);
        EXPECT_EQ(SoundsMan::IsMuted(), mutedBefore);
        EXPECT_EQ(Haptics::IsEnabled(), !mutedBefore);
    }
}

}  // namespace
