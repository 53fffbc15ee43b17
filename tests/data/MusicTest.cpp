/*
 * Checks the background music, first through a MusicPlayer wired to one source in an empty scene,
 * then in the shipped main scene with its real clips. A recording sound backend notes the sounds
 * that are started, so counting a clip's entries tells a loop that goes on from one that starts
 * again. Audio's backend and the SoundsMan mute switch are static, so the tests set them up and
 * put them back themselves. The last test works on the samples, comparing loudness and the step
 * across the loop point.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/MusicPlayer.h"
#include "data/SoundsMan.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingSoundBackend.h"
#include "platform/scene/Node.h"
#include "support/TestEngine.h"

namespace {

// A node with an AudioSource and a MusicPlayer that plays through it; m_source is joined by hand
// because no scene file does it here.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        SoundsMan::MuteSFX(false);
        Node* n = t.scene().CreateNode("Music");
        source = n->AddComponent<AudioSource>();
        player = n->AddComponent<MusicPlayer>();
        player->m_source = source;
        t.Frames(1);
    }
    void TearDown() override {
        SoundsMan::MuteSFX(false);
        Audio::Shutdown();
    }
    // Counts how often the clip was started, not whether it sounds now: a loop held and let go on
    // still counts once.
    int Plays(const std::string& clip) const {
        const auto& played = Audio::Recorder()->PlayedSounds();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
    }

    TestEngine t{false};
    AudioSource* source = nullptr;
    MusicPlayer* player = nullptr;
};

}  // namespace

TEST_F(Music, ALoopFadesInAndGoesOnWhenAskedAgainAndAnotherTakesItsPlace) {
    player->PlayLoop("music_day");
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->m_loop);
    // Read before any frame has run, so the volume is still at the foot of the fade.
    EXPECT_LT(source->volume(), 0.1f) << "it fades in";
    // Runs 0.1 s past the fade so that the last step of the volume has surely been made.
    t.RunUntil(t.engine().GetClock().TimePrecise() + player->m_fadeIn + 0.1);
    EXPECT_FLOAT_EQ(source->volume(), player->m_volume);
    player->PlayLoop("music_day");
    t.Frames(3);
    EXPECT_EQ(Plays("music_day"), 1) << "the next stage of the same family goes on with it";
    player->PlayLoop("music_night");
    EXPECT_EQ(Plays("music_night"), 1);
    EXPECT_EQ(source->m_clip, "music_night");
    // An empty name is the request for no music.
    player->PlayLoop("");
    EXPECT_FALSE(source->IsPlaying());
}

// The sound switch and the game's pause both hold the music where it is; it goes on from there.
TEST_F(Music, TheSoundSwitchAndThePauseHoldItAndItGoesOnFromWhereItWas) {
    player->PlayLoop("music_warm");
    // Both ways of holding go through the same checks on the same loop, so the single start
    // counted at the end covers the two rounds together.
    const struct {
        const char* what;
        std::function<void(bool)> hold;
    } holds[] = {
        {"sound switched off", [](bool on) { SoundsMan::MuteSFX(on); }},
        {"game paused", [this](bool on) { on ? t.engine().Pause() : t.engine().Resume(); }},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.what);
        h.hold(true);
        // The checks wait two frames, so the player may notice the change in its frame update and
        // not in the call itself.
        t.Frames(2);
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FALSE(player->IsHeard());
        h.hold(false);
        t.Frames(2);
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_TRUE(player->IsHeard());
    }
    EXPECT_EQ(Plays("music_warm"), 1) << "held and let go on, never started again";
}

// The request made while muted is remembered: nothing is started for three frames, and one frame
// after the sound comes on the loop starts without a second PlayLoop.
TEST_F(Music, ALoopAskedForWithTheSoundOffStartsWhenTheSoundComesOn) {
    SoundsMan::MuteSFX(true);
    player->PlayLoop("music_cool");
    t.Frames(3);
    EXPECT_EQ(Plays("music_cool"), 0);
    SoundsMan::MuteSFX(false);
    t.Frames(1);
    EXPECT_EQ(Plays("music_cool"), 1);
    EXPECT_TRUE(player->IsHeard());
}

// Each stage plays its palette's family; the stages of a level share one, unbroken.
TEST(ShippedMusic, EachLevelPlaysItsFamilysLoopUnbrokenFromStageToStage) {
    const struct {
        int level;
        const char* loop;
    } cases[] = {{1, "music_day"}, {3, "music_warm"}, {5, "music_cool"}, {10, "music_night"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The recorder is in place before the engine and scene exist, so sounds started while
        // loading are recorded too.
        Audio::SetBackend(std::make_unique<RecordingSoundBackend>());
        TestEngine t;
        t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
        ASSERT_EQ(LevelManager::Instance()->StartAt(c.level, 0), "");
        t.Frames(2);
        MusicPlayer* player = MusicPlayer::Instance();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->Loop(), c.loop);
        EXPECT_TRUE(player->IsHeard());
        // Marks the end of the record for the first stage; whatever lies from this index on was
        // started by the move to the next stage, and the loop must not be among it.
        const size_t plays = Audio::Recorder()->PlayedSounds().size();
        LevelManager::Instance()->NextSubLevel();
        Game::Instance()->Restart();
        t.Frames(2);
        EXPECT_EQ(player->Loop(), c.loop);
        EXPECT_TRUE(player->IsHeard());
        for (size_t i = plays; i < Audio::Recorder()->PlayedSounds().size(); ++i)
            EXPECT_NE(Audio::Recorder()->PlayedSounds()[i].clip, c.loop) << "started again on the next stage";
        Audio::Shutdown();
    }
}

namespace {

// The loudest stretch of `seconds`, as the root mean square of its samples (0..1).
double Loudest(const WavFile& w, double seconds) {
    // The window in samples, at least one: 0.05 s at 44100 samples a second gives 2205.
    const size_t n = std::max<size_t>(1, static_cast<size_t>(seconds * w.sampleRate));
    double best = 0.0, sum = 0.0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
        // A sliding window: each sample's square is added and the one n places back taken off, so
        // the clip is walked once. The squares are whole numbers, which a double adds and
        // subtracts exactly at these sizes, so no rounding error builds up.
        sum += double(w.samples[i]) * w.samples[i];
        if (i >= n) sum -= double(w.samples[i - n]) * w.samples[i - n];
        best = std::max(best, sum);
    }
    // A clip shorter than the window is averaged over its own length, and 32768 brings 16-bit
    // samples to the range 0..1. The clip needs at least one sample, or this divides zero by zero.
    return std::sqrt(best / static_cast<double>(std::min(n, w.samples.size()))) / 32768.0;
}

}  // namespace

// The loops are a few tens of seconds, run from their end into their start
// with no bigger a step than they take anywhere else, and play under every
// effect at the volumes the scene gives them: the loudest half second of the
// music is well under the loudest moment of each effect (wind aside, which
// is its own loop).
TEST(ShippedMusic, TheLoopsHaveNoSeamAndPlayUnderTheEffects) {
    TestEngine t;
    t.engine().LoadScene(t.engine().AssetPath("scenes/main.json"));
    t.Frames(1);
    const float musicVolume = MusicPlayer::Instance()->m_volume;
    // Starts at full scale, which no effect exceeds at a volume of at most 1; the loop below
    // brings it down to the quietest effect.
    double quietestEffect = 1.0;
    Node* sounds = SoundsMan::Instance()->GetNode();
    for (size_t i = 0; i < sounds->ChildCount(); ++i)
        if (AudioSource* s = sounds->Child(i)->GetComponent<AudioSource>(); s && s->Clip() && s->m_clip != "wind")
            quietestEffect = std::min(quietestEffect, Loudest(s->Clip()->wav, 0.05) * s->volume());
    for (const char* name : {"music_day", "music_warm", "music_cool", "music_night"}) {
        SCOPED_TRACE(name);
        const AudioClipHandle clip = AudioClip::Load(name);
        ASSERT_NE(clip, nullptr);
        const std::vector<int16_t>& s = clip->wav.samples;
        EXPECT_GE(clip->Length(), 15.0f);
        EXPECT_LE(clip->Length(), 40.0f);
        std::vector<int> steps;
        // The samples are widened to int before the subtraction, so even a step from -32768 to
        // 32767 fits.
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // Takes the step that about 99.9 % of all steps do not exceed: of 1,000,000 steps, the one
        // at index 999,000 in sorted order. The largest step would be too lenient, as one sharp
        // drum hit could excuse a click at the seam.
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
        const int usual = steps[steps.size() * 999 / 1000];
        // When the clip loops, the last sample is followed by the first, so this difference is the
        // step heard at the seam.
        EXPECT_LE(std::abs(s.front() - s.back()), usual) << "a click where the loop starts again";
        // The factor 1.5 is the margin: with a quietest effect of 0.09, the music's loudest half
        // second has to stay under 0.06.
        EXPECT_LT(Loudest(clip->wav, 0.5) * musicVolume * 1.5, quietestEffect) << "an effect is lost under the music";
    }
}
