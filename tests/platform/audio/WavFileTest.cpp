#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/audio/WavFile.h"
#include "support/TestEngine.h"

TEST(WavFile, WritesAndReadsBackTheSameSound) {
    WavFile w;
    w.sampleRate = 22050;
    w.channels = 2;
    w.samples = {0, 1, -1, 32767, -32768, 1234};
    const std::string dir = TestEngine::MakeTempDir("wav");
    ASSERT_TRUE(w.Write(dir + "/a.wav"));
    WavFile r;
    std::string error;
    ASSERT_TRUE(r.Read(dir + "/a.wav", error)) << error;
    EXPECT_EQ(r.sampleRate, 22050);
    EXPECT_EQ(r.channels, 2);
    EXPECT_EQ(r.samples, w.samples);
    EXPECT_NEAR(r.Duration(), 3.0f / 22050.0f, 1e-7f);
    std::filesystem::remove_all(dir);
}

TEST(WavFile, RefusesWhatItCannotPlay) {
    const struct {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{'n', 'o', 'p', 'e'}, "not a WAVE file"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 2, 0, 1, 0, 0x44, 0xac, 0, 0,
          0, 0, 0, 0, 4, 0, 32, 0},
         "only PCM"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no sound data"},
    };
    for (const auto& c : cases) {
        WavFile w;
        std::string error;
        EXPECT_FALSE(w.Parse(c.bytes, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    WavFile w;
    std::string error;
    EXPECT_FALSE(w.Read("/no/such/file.wav", error));
    EXPECT_NE(error.find("/no/such/file.wav"), std::string::npos);
}
