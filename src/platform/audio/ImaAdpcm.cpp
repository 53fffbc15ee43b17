/*
 * Packs 16-bit samples into four-bit differences and unpacks them again. Both directions run Step,
 * which moves a predicted sample and an index into the table of step sizes. The encoder measures
 * each difference from its own decoded result and not from the true previous sample, so it stays
 * in step with the decoder and rounding errors do not pile up. Each block opens with four bytes, a
 * whole sample, the index and a zero, and then holds two samples a byte.
 */
#include "platform/audio/ImaAdpcm.h"

#include <algorithm>
#include <cstdlib>

namespace {

const int Steps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
                       31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
                       130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
                       544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
                       2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
                       9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Looked up by the nibble's low three bits: small differences shrink the step slowly, large ones
// grow it fast.
const int IndexMoves[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One decoder step: the next sample from a nibble; the encoder runs the same.
int Step(int nibble, int& predicted, int& index) {
    const int step = Steps[index];
    // Starts from an eighth of a step, which makes up for what the quarter steps round off. At
    // index 0 the step is 7, so nibble 5 gives 0 + 7 + 1 = 8 and moves the index to 4.
    int diff = step >> 3;
    if (nibble & 4) diff += step;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 1) diff += step >> 2;
    predicted = std::clamp(nibble & 8 ? predicted - diff : predicted + diff, -32768, 32767);
    index = std::clamp(index + IndexMoves[nibble & 7], 0, 88);
    return predicted;
}

// Takes off a whole, a half and a quarter step in turn, each where it fits, with the sign in bit
// 8. With step 7 and a difference of 9, the whole step leaves 2, the half (3) does not fit and the
// quarter (1) does: nibble 5. A difference too large for the step gives the largest nibble, 7 or
// 15.
int Nibble(int sample, int predicted, int index) {
    const int step = Steps[index];
    int diff = sample - predicted;
    int nibble = 0;
    if (diff < 0) {
        nibble = 8;
        diff = -diff;
    }
    if (diff >= step) nibble |= 4, diff -= step;
    if (diff >= step >> 1) nibble |= 2, diff -= step >> 1;
    if (diff >= step >> 2) nibble |= 1;
    return nibble;
}

}  // namespace

std::vector<uint8_t> ImaAdpcm::Encode(const std::vector<int16_t>& samples, size_t blockAlign) {
    const size_t perBlock = SamplesPerBlock(blockAlign);
    std::vector<uint8_t> out;
    if (perBlock == 0) return out;
    // The index carries over from block to block, while the prediction restarts at each block's
    // first sample.
    int index = 0;
    for (size_t start = 0; start < samples.size(); start += perBlock) {
        auto at = [&](size_t i) { return start + i < samples.size() ? static_cast<int>(samples[start + i]) : 0; };
        int predicted = at(0);
        out.push_back(static_cast<uint8_t>(predicted & 0xff));
        out.push_back(static_cast<uint8_t>((predicted >> 8) & 0xff));
        out.push_back(static_cast<uint8_t>(index));
        out.push_back(0);
        // Two samples a byte, the earlier in the low half.
        for (size_t i = 1; i < perBlock; i += 2) {
            int lo = Nibble(at(i), predicted, index);
            Step(lo, predicted, index);
            int hi = Nibble(at(i + 1), predicted, index);
            Step(hi, predicted, index);
            out.push_back(static_cast<uint8_t>(lo | (hi << 4)));
        }
    }
    return out;
}

bool ImaAdpcm::Decode(const uint8_t* data, size_t size, size_t blockAlign, size_t count, std::vector<int16_t>& out) {
    const size_t perBlock = SamplesPerBlock(blockAlign);
    out.clear();
    // Past this point blockAlign is at least 4, so the division below cannot be by zero.
    if (perBlock == 0 || blockAlign > size) return count == 0;
    // A length the blocks cannot hold is not believed (nor given room).
    if (count > size / blockAlign * perBlock) return false;
    out.reserve(count);
    for (size_t at = 0; at + blockAlign <= size && out.size() < count; at += blockAlign) {
        const uint8_t* b = data + at;
        // The cast brings back the sign: bytes 0xff 0xff give -1, not 65535.
        int predicted = static_cast<int16_t>(b[0] | (b[1] << 8));
        int index = b[2];
        // The table ends at 88, and a larger index from the data would read past it.
        if (index > 88) return false;
        out.push_back(static_cast<int16_t>(predicted));
        for (size_t i = 4; i < blockAlign && out.size() < count; ++i) {
            out.push_back(static_cast<int16_t>(Step(b[i] & 15, predicted, index)));
            if (out.size() < count) out.push_back(static_cast<int16_t>(Step(b[i] >> 4, predicted, index)));
        }
    }
    return out.size() == count;
}
