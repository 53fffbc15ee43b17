#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlSoundBackend.h"
#include "platform/audio/WavFile.h"
#include "support/TestEngine.h"

namespace fs = std::filesystem;

namespace {

// OpenAL-soft set to write what it mixes into a wave file, as a sound card would play it.
// It reads its settings once per process, so every test shares one file.
struct WaveDevice : ::testing::Test {
    static void SetUpTestSuite() {
        dir = TestEngine::MakeTempDir("updraft-wave");
        wave = dir + "/out.wav";
        const std::string conf = dir + "/alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wave << "\n";
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    static void TearDownTestSuite() { fs::remove_all(dir); }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(device.Open(error)) << error;
    }
    void TearDown() override { device.Close(); }
    // Closes the device and returns the largest sample it wrote.
    int PeakWritten() {
        device.Close();
        std::ifstream in(wave, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WavFile w;
        std::string error;
        EXPECT_TRUE(w.Parse(bytes, error)) << error;
        EXPECT_GT(w.samples.size(), 4000u) << "the device wrote too little";
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    static inline std::string dir, wave;
    OpenAlSoundBackend device;
};

}  // namespace

TEST_F(WaveDevice, PlayingTheRingWritesSound) {
    TestEngine t(false);
    const AudioClipHandle ring = AudioClip::Load("ring");
    ASSERT_NE(ring, nullptr);
    const int voice = device.Play(ring, 1.0f, 1.0f, false);
    EXPECT_TRUE(device.IsPlaying(voice));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_GT(PeakWritten(), 3000);
}

TEST_F(WaveDevice, NothingPlayingWritesSilence) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(PeakWritten(), 2);
}

// The music holds its source while paused, and a burst of effects that needs
// every source never takes a looping one.
TEST_F(WaveDevice, APausedOrLoopingSoundKeepsItsSourceThroughABurstOfEffects) {
    TestEngine t(false);
    const AudioClipHandle music = AudioClip::Load("music_day"), wind = AudioClip::Load("wind"), jewel = AudioClip::Load("jewel");
    ASSERT_TRUE(music && wind && jewel);
    const int held = device.Play(music, 1.0f, 1.0f, true);
    const int loop = device.Play(wind, 1.0f, 1.0f, true);
    device.Pause(held, true);
    EXPECT_FALSE(device.IsPlaying(held));
    for (int i = 0; i < 40; ++i) device.Play(jewel, 1.0f, 1.0f, false);
    EXPECT_TRUE(device.IsPlaying(loop));
    device.Pause(held, false);
    EXPECT_TRUE(device.IsPlaying(held));
}

// The game's pause holds every voice, and one started meanwhile; let go, they
// go on, but not one its own source paused, even if it was asked to go on
// while held, then paused again.
TEST_F(WaveDevice, ThePauseHoldsEveryVoiceAndLetsGoOnlyThoseItStopped) {
    TestEngine t(false);
    const AudioClipHandle music = AudioClip::Load("music_day"), wind = AudioClip::Load("wind");
    ASSERT_TRUE(music && wind);
    const int loop = device.Play(wind, 1.0f, 1.0f, true);
    const int paused = device.Play(music, 1.0f, 1.0f, true);
    const int again = device.Play(music, 1.0f, 1.0f, true);
    device.Pause(paused, true);
    device.HoldAll(true);
    const int during = device.Play(wind, 1.0f, 1.0f, true);
    device.Pause(again, true);
    device.Pause(again, false);
    for (int v : {loop, paused, again, during}) EXPECT_FALSE(device.IsPlaying(v)) << v;
    device.HoldAll(false);
    EXPECT_TRUE(device.IsPlaying(loop));
    EXPECT_TRUE(device.IsPlaying(during));
    EXPECT_TRUE(device.IsPlaying(again));
    EXPECT_FALSE(device.IsPlaying(paused));
    device.Pause(paused, false);
    EXPECT_TRUE(device.IsPlaying(paused));
}
