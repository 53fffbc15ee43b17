#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// IMA ADPCM, as in a WAVE file of format 0x11: four bits a sample, in blocks
// that each begin with a whole sample, so a block decodes on its own and a
// loop's first sample is exact. Mono. The music is kept this way: a quarter
// of the size of 16-bit samples.
class ImaAdpcm {
public:
    // Samples in a block of `blockAlign` bytes.
    static size_t SamplesPerBlock(size_t blockAlign) { return blockAlign < 4 ? 0 : (blockAlign - 4) * 2 + 1; }
    // Whole blocks (the last one padded with silence).
    static std::vector<uint8_t> Encode(const std::vector<int16_t>& samples, size_t blockAlign);
    // The first `count` samples of the blocks; false when the bytes hold fewer.
    static bool Decode(const uint8_t* data, size_t size, size_t blockAlign, size_t count, std::vector<int16_t>& out);
};
