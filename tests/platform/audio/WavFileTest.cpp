/*
 * These tests check that WavFile reads back what it writes, as plain PCM and as IMA ADPCM, and
 * that it refuses malformed input with a message saying why. Small helpers build wave files in
 * memory from chunks, so a chunk can state a size that differs from what it holds. Other broken
 * inputs are made by patching a few bytes of a good ADPCM file. The last test covers two unusual
 * inputs that must be accepted: float samples and a data chunk whose size was left unset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/audio/ImaAdpcm.h"
#include "platform/audio/WavFile.h"
#include "support/TestEngine.h"

TEST(WavFile, WritesAndReadsBackTheSameSound) {
    WavFile w;
    w.sampleRate = 22050;
    w.channels = 2;
    // Both ends of the 16-bit range are included. Samples are interleaved, so six of them in
    // stereo last three sample times, as the duration check below expects.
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

// Music is kept as IMA ADPCM: a quarter of the size, each block starting on its exact sample.
TEST(WavFile, ImaAdpcmComesBackCloseToTheSoundWithEachBlockStartingExactly) {
    WavFile w;
    w.sampleRate = 22050;
    // The two waves together stay within 18000, so the cast to 16 bits can't overflow.
    for (int i = 0; i < 5000; ++i)
        w.samples.push_back(static_cast<int16_t>(12000.0 * std::sin(i * 0.05) + 6000.0 * std::sin(i * 0.31) * std::sin(i * 0.002)));
    const std::string dir = TestEngine::MakeTempDir("wav");
    ASSERT_TRUE(w.WriteAdpcm(dir + "/a.wav", 256));
    // 5000 samples take 10000 bytes as PCM, so the limit is 3333; at four bits each they need
    // about 2500 plus headers.
    EXPECT_LT(std::filesystem::file_size(dir + "/a.wav"), w.samples.size() * 2 / 3) << "about four bits a sample";
    WavFile r;
    std::string error;
    ASSERT_TRUE(r.Read(dir + "/a.wav", error)) << error;
    EXPECT_EQ(r.sampleRate, 22050);
    EXPECT_EQ(r.channels, 1);
    ASSERT_EQ(r.samples.size(), w.samples.size()) << "the length in its fact chunk, not the padded last block";
    double signal = 0.0, noise = 0.0;
    for (size_t i = 0; i < w.samples.size(); ++i) {
        signal += double(w.samples[i]) * w.samples[i];
        noise += double(w.samples[i] - r.samples[i]) * (w.samples[i] - r.samples[i]);
    }
    // 25 dB means the sound carries about 316 times the energy of the error.
    EXPECT_GT(10.0 * std::log10(signal / noise), 25.0) << "signal to noise, dB";
    // An ADPCM block stores its first sample whole in its header, so these must match exactly
    // while the samples between are only close.
    for (size_t i = 0; i < w.samples.size(); i += ImaAdpcm::SamplesPerBlock(256)) EXPECT_EQ(r.samples[i], w.samples[i]) << i;
    std::filesystem::remove_all(dir);
}
namespace {

using Bytes = std::vector<uint8_t>;

// RIFF numbers are little-endian, so the lowest byte goes first: 16 becomes 16, 0, 0, 0.
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The size is written as given and never checked against the body, which lets a test state a false
// one. No pad byte is added after an odd body.
Bytes Chunk(const char* id, uint32_t size, const Bytes& body) {
    Bytes b(id, id + 4);
    Put32(b, size);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}
Bytes Chunk(const char* id, const Bytes& body) { return Chunk(id, static_cast<uint32_t>(body.size()), body); }
// Code, channels and bits are written as one byte and a zero, so each must stay below 256.
// Format(1, 1, 8000, 16) gives 16000 bytes a second and 2 bytes per sample frame.
Bytes Format(int code, int channels, uint32_t rate, int bits) {
    Bytes body = {static_cast<uint8_t>(code), 0, static_cast<uint8_t>(channels), 0};
    Put32(body, rate);
    Put32(body, rate * static_cast<uint32_t>(channels * bits / 8));
    body.insert(body.end(), {static_cast<uint8_t>(channels * bits / 8), 0, static_cast<uint8_t>(bits), 0});
    return Chunk("fmt ", body);
}
// The overall size stays zero; inputs built this way are accepted below, so the reader must not
// depend on it.
Bytes Riff(std::initializer_list<Bytes> chunks) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}
// Copies the bit pattern instead of converting the value, so NaN and the infinities reach the
// reader unchanged.
Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float f : values) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(b, u);
    }
    return b;
}
const Bytes kSound = Chunk("data", {1, 0, 2, 0});

}  // namespace

TEST(WavFile, RefusesWhatItCannotPlay) {
    // Each reason only has to appear somewhere in the error. In the last case 15 bytes are left: 3
    // of the cue body and 12 of the sound chunk, which is an 8-byte header and 4 bytes of data.
    const struct {
        std::vector<uint8_t> bytes;
        const char* why;
    } cases[] = {
        {{'n', 'o', 'p', 'e'}, "not a WAVE file"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 2, 0, 1, 0, 0x44, 0xac, 0, 0,
          0, 0, 0, 0, 4, 0, 32, 0},
         "only PCM and IMA ADPCM"},
        {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no sound data"},
        {Riff({Format(1, 0, 44100, 16), kSound}), "0 channels"},
        {Riff({Format(1, 1, 0, 16), kSound}), "at 0 samples a second"},
        // A size that wrapped the reader's position made no progress (the game hung at start) ...
        {Riff({Chunk("LIST", 0xFFFFFFF8u, {})}), "chunk \"LIST\" says it holds 4294967288 bytes, but only 0 are left"},
        // ... or moved it into the chunk's own body, whose bytes were then read as chunks.
        {Riff({Chunk("LIST", 0xFFFFFFFFu, Riff({Format(1, 1, 8000, 16), kSound}))}), "says it holds 4294967295 bytes"},
        {Riff({Format(1, 1, 8000, 16), Chunk("cue ", 64, {1, 2, 3}), kSound}), "says it holds 64 bytes, but only 15 are left"},
    };
    for (const auto& c : cases) {
        WavFile w;
        std::string error;
        EXPECT_FALSE(w.Parse(c.bytes, error)) << c.why;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    // IMA ADPCM without its length, with more length than its blocks hold, or in stereo.
    WavFile good;
    good.sampleRate = 8000;
    good.samples.assign(2000, 100);
    const std::string dir = TestEngine::MakeTempDir("wav");
    ASSERT_TRUE(good.WriteAdpcm(dir + "/a.wav", 64));
    std::ifstream in(dir + "/a.wav", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    // The patches below rely on fixed offsets, so the layout is checked first: 12 bytes of RIFF
    // header, 8 of chunk header and 20 of format body put "fact" at 40, its sample count at 48 and
    // the channel count at 22.
    ASSERT_EQ(std::string(bytes.begin() + 40, bytes.begin() + 44), "fact");
    // Works on a fresh copy each time, so every broken file differs from the good one in a single
    // field.
    auto changed = [&](size_t at, std::vector<uint8_t> with) {
        std::vector<uint8_t> b = bytes;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(at));
        return b;
    };
    const std::vector<uint8_t> broken[] = {
        changed(40, {'n', 'o', 'p', 'e'}),  // no fact: no length
        changed(48, {0xff, 0xff, 0xff, 0x7f}),  // a length of two thousand million samples
        changed(22, {2, 0}),  // two channels
    };
    for (const auto& b : broken) {
        WavFile w;
        std::string error;
        EXPECT_FALSE(w.Parse(b, error));
        EXPECT_NE(error.find("IMA ADPCM"), std::string::npos) << error;
    }
    {
        // The unpatched bytes still parse, so the refusals above come from the patches and not
        // from the file itself.
        WavFile w;
        std::string error;
        EXPECT_TRUE(w.Parse(bytes, error)) << error;
        EXPECT_EQ(w.samples.size(), 2000u);
    }
    // Adding the 8-byte chunk header to these eight sizes wraps 32 bits to 0 through 7. The loop
    // ends because the counter itself wraps to 0 after 0xFFFFFFFF.
    for (uint32_t size = 0xFFFFFFF8u; size != 0; ++size) {  // every size that wrapped
        WavFile w;
        std::string error;
        EXPECT_FALSE(w.Parse(Riff({Chunk("junk", size, Riff({Format(1, 1, 8000, 16), kSound}))}), error)) << size;
        EXPECT_NE(error.find("says it holds " + std::to_string(size)), std::string::npos) << error;
    }
    WavFile w;
    std::string error;
    EXPECT_FALSE(w.Read("/no/such/file.wav", error));
    EXPECT_NE(error.find("/no/such/file.wav"), std::string::npos);
}

TEST(WavFile, ReadsFloatSamplesAndTheDataOfAStreamedWriter) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Floats scale by 32767 and drop the fraction, so 0.5 becomes 16383; values are clamped to 1
    // either way first, which makes the lowest -32767. Unlike other chunks, a data chunk with the
    // unset size takes the bytes that are left, here the samples 1 and -1.
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<int16_t> samples;
    } cases[] = {
        {"floats, clamped, NaN as silence", Riff({Format(3, 1, 48000, 32), Chunk("data", Floats({0.5f, 2.0f, -inf, nan, inf}))}),
         {16383, 32767, -32767, 0, 32767}},
        // The data size left unset (0xFFFFFFFF) by a writer that never came back to it.
        {"data past its stated end", Riff({Format(1, 1, 8000, 16), Chunk("data", 0xFFFFFFFFu, {1, 0, 0xff, 0xff})}), {1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WavFile w;
        std::string error;
        ASSERT_TRUE(w.Parse(c.bytes, error)) << error;
        EXPECT_EQ(w.samples, c.samples);
    }
}
