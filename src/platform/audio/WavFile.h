#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM sound in a RIFF WAVE file.
struct WavFile {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved

    float Duration() const;
    // False with the reason when the file is missing or not PCM or IMA ADPCM.
    bool Read(const std::string& path, std::string& error);
    bool Write(const std::string& path) const;
    // Mono as IMA ADPCM (a quarter of the size), in blocks of `blockAlign` bytes.
    bool WriteAdpcm(const std::string& path, size_t blockAlign = 512) const;
    // 8 or 16-bit PCM, 32-bit float samples (as the sound device's wave-file
    // output may write) or mono IMA ADPCM, from memory.
    // Every chunk but the sound data must fit in the bytes left (the data's
    // size may be unset: what is there is taken); a NaN sample is silence.
    bool Parse(const std::vector<uint8_t>& bytes, std::string& error);
};
