/*
 * These tests play AudioSource components against a backend that records what it is asked to play,
 * so that they can check clip, start time, volume and pitch without a sound card. The fixture
 * installs the recorder in the global Audio, and tests step the engine clock to see when a source
 * starts, ends, waits or goes on. The later tests cover the separate reasons for holding sound: a
 * paused source, a paused engine, held play and a suspended output.
 */
#include <functional>

#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "support/TestEngine.h"

namespace {

struct SourceFixture : ::testing::Test {
    SourceFixture() {
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        source = t.scene().CreateNode("Sound")->AddComponent<AudioSource>();
        source->m_clip = "ring";
    }
    // The backend is global, so each test takes its own down; this body runs before the member
    // engine is destroyed.
    ~SourceFixture() override { Audio::Shutdown(); }
    const std::vector<RecordingSoundBackend::Played>& Played() { return Audio::Recorder()->PlayedSounds(); }
    TestEngine t{false};
    AudioSource* source;
};

}  // namespace

TEST_F(SourceFixture, PlaysItsClipAtItsVolumeAndPitchForTheClipsLength) {
    source->m_volume = 0.5f;
    source->m_pitch = 2.0f;
    // Six frames put the clock at 0.1 s, so the recorded time below can't pass by being zero.
    t.Frames(6);
    source->Play();
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_EQ(Played()[0].clip, "ring");
    EXPECT_NEAR(Played()[0].time, 0.1, 1e-6);
    EXPECT_EQ(Played()[0].volume, 0.5f);
    EXPECT_EQ(Played()[0].pitch, 2.0f);
    // At pitch 2 the clip runs twice as fast and lasts half its length; the checks sit 0.05 s to
    // either side of that end.
    const float length = source->Clip()->Length() / 2.0f;
    EXPECT_TRUE(source->IsPlaying());
    t.RunUntil(0.1 + length - 0.05);
    EXPECT_TRUE(source->IsPlaying());
    t.RunUntil(0.1 + length + 0.05);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceFixture, ADelayedPlayStartsLaterAndStopCancelsIt) {
    source->PlayDelayed(0.5f);
    // A source counts as playing while it waits out its delay, though the backend has been given
    // nothing yet.
    EXPECT_TRUE(source->IsPlaying());
    t.RunUntil(0.4);
    EXPECT_TRUE(Played().empty());
    t.RunUntil(0.55);
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_NEAR(Played()[0].time, 0.5, 1.0 / 60.0);
    source->PlayDelayed(0.3f);
    source->Stop();
    // The second play would have been due about 0.3 s after 0.55, so by 1.5 it would have shown up
    // as a second record.
    t.RunUntil(1.5);
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceFixture, AMissingClipPlaysNothing) {
    source->m_clip = "no_such_sound";
    source->Play();
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SourceFixture, EveryGameSoundLoads) {
    for (const char* name : {"ring", "jewel", "4pok", "game_completed"}) {
        const AudioClipHandle clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->Length(), 0.1f) << name;
        EXPECT_LT(clip->Length(), 3.0f) << name;
    }
}

// A paused application and play held behind a pause window each hold the
// sounds, a full-screen video silences them; they go on only when none lasts.
TEST_F(SourceFixture, SoundIsHeldWhilePausedOrPlayHeldSilentUnderAVideoAndBackWhenNoneLasts) {
    auto gain = [] { return Audio::Recorder()->OutputGain(); };
    Engine& e = t.engine();
    e.Pause();
    EXPECT_TRUE(Audio::IsHeld());
    // Suspending mutes the output gain and is separate from holding: after Resume nothing is held,
    // yet the gain stays 0 until the suspension ends.
    Audio::Suspend(true);
    e.Resume();
    EXPECT_FALSE(Audio::IsHeld());
    EXPECT_EQ(gain(), 0.0f) << "the video still plays";
    Audio::Suspend(false);
    EXPECT_EQ(gain(), 1.0f);
    e.HoldPlay(true);
    // Pausing and resuming on top of held play must lift only the pause, so the two reasons can't
    // share one flag.
    e.Pause();
    e.Resume();
    EXPECT_TRUE(Audio::IsHeld()) << "play is still held";
    e.HoldPlay(false);
    EXPECT_FALSE(Audio::IsHeld());
}

// Held play: game time stands (no fixed step, no timed call due) while
// frames go on; a new scene starts in play.
TEST_F(SourceFixture, HeldPlayStandsGameTimeWhileFramesGoOn) {
    Engine& e = t.engine();
    t.Frames(3);
    const double time = e.GetClock().TimePrecise();
    const long steps = e.GetClock().FixedStepCount();
    const long frames = e.GetClock().FrameCount();
    e.HoldPlay(true);
    t.Frames(30);
    // Compared exactly, since held time must not creep at all; the frame count still grows by the
    // full 30.
    EXPECT_EQ(e.GetClock().TimePrecise(), time);
    EXPECT_EQ(e.GetClock().FixedStepCount(), steps);
    EXPECT_EQ(e.GetClock().FrameCount(), frames + 30);
    e.HoldPlay(false);
    t.Frames(30);
    EXPECT_GT(e.GetClock().TimePrecise(), time + 0.4);
    e.HoldPlay(true);
    e.LoadScene(e.AssetPath("scenes/main.json"));
    EXPECT_FALSE(e.PlayHeld());
    EXPECT_FALSE(Audio::IsHeld());
}

// Paused by its source or held with every sound while the game is paused.
TEST_F(SourceFixture, APausedSoundWaitsWhereItWasAndGoesOnForTheRestOfItsLength) {
    // Both ways of pausing must give the same timing, so one body runs for each.
    const struct {
        const char* what;
        std::function<void(bool)> hold;
    } holds[] = {
        {"its source paused", [this](bool on) { source->Pause(on); }},
        {"the game paused", [this](bool on) { on ? t.engine().Pause() : t.engine().Resume(); }},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        // The recorder and the clock carry over from the first pass, so the record is emptied and
        // times are measured from a new start.
        Audio::Recorder()->ClearRecord();
        const double start = t.engine().GetClock().TimePrecise();
        source->Play();
        const float length = source->Clip()->Length();
        t.RunUntil(start + 0.2);
        h.hold(true);
        EXPECT_FALSE(source->IsPlaying());
        // The wait is longer than the whole clip, so a source that counted paused time would be
        // finished by now. With a 1 s clip, the pause runs from 0.2 to 2.2 and the remaining 0.8 s
        // ends at 3.0.
        t.RunUntil(start + 0.2 + length + 1.0);
        h.hold(false);
        EXPECT_TRUE(source->IsPlaying()) << "the paused time does not count";
        t.RunUntil(start + 0.2 + length + 1.0 + (length - 0.2) - 0.05);
        EXPECT_TRUE(source->IsPlaying());
        t.RunUntil(start + 0.2 + length + 1.0 + (length - 0.2) + 0.05);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(Played().size(), 1u) << "it went on, it did not start again";
    }
}

// The game's pause lets go on only what it held: a sound its source paused stays paused.
TEST_F(SourceFixture, TheGamesPauseLetsGoOnlyWhatItHeld) {
    AudioSource* loop = t.scene().CreateNode("Wind")->AddComponent<AudioSource>();
    loop->m_clip = "wind";
    // Looping keeps this sound from ending by itself, so only the pause can stop it.
    loop->m_loop = true;
    loop->Play();
    source->Play();
    // Paused before the engine is, so that Resume meets a sound it did not stop; only the source's
    // own Pause(false) lets it go on.
    source->Pause(true);
    t.engine().Pause();
    EXPECT_FALSE(loop->IsPlaying());
    t.Frames(3);
    t.engine().Resume();
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_FALSE(source->IsPlaying());
    source->Pause(false);
    EXPECT_TRUE(source->IsPlaying());
}
