/*
 * Reads and writes RIFF WAVE sound, held in memory as 16-bit samples. Read loads the whole file
 * and hands it to Parse, which walks the chunks in file order, remembers what the format and
 * "fact" chunks say, and converts the samples on reaching the data chunk, where it stops. The
 * format must therefore come before the data. Write and WriteAdpcm put out headers with their
 * sizes worked out beforehand, number by number in little-endian byte order whatever the machine's
 * own.
 */
#include "platform/audio/WavFile.h"

#include "platform/audio/ImaAdpcm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The top byte is made unsigned before the shift: as an int, 128 or more shifted by 24 would not
// fit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::ofstream& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(b, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

}  // namespace

float WavFile::Duration() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0f;
    // The sample count covers all channels: 88200 values in stereo at 44100 a second last 1
    // second.
    return static_cast<float>(samples.size()) / static_cast<float>(channels) / static_cast<float>(sampleRate);
}

bool WavFile::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the file";
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Parse(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool WavFile::Parse(const std::vector<uint8_t>& b, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAVE file";
        return false;
    }
    int bits = 0;
    int format = 0;
    bool haveFormat = false;
    size_t blockAlign = 0, adpcmSamples = 0;  // IMA ADPCM: its blocks and (from "fact") its length
    size_t pos = 12;
    // A chunk is a four-byte id, a 32-bit size and a body; a tail too short for those first 8
    // bytes is ignored.
    while (pos + 8 <= b.size()) {
        const std::string id(reinterpret_cast<const char*>(b.data() + pos), 4);
        const size_t size = U32(b.data() + pos + 4);
        const size_t left = b.size() - pos - 8;
        const uint8_t* body = b.data() + pos + 8;
        const bool isData = id == "data";
        // A streamed writer may leave the data size unset; take what is there.
        // Any other chunk must fit, or what follows it would be read from its body.
        if (size > left && !isData) {
            error = "chunk \"" + id + "\" says it holds " + std::to_string(size) + " bytes, but only " +
                    std::to_string(left) + " are left";
            return false;
        }
        // This differs from size only for a data chunk that claims more than is left.
        const size_t avail = std::min(size, left);
        if (id == "fmt " && avail >= 16) {
            format = U16(body);
            // The code is the two bytes at offset 24, hence at least 26 bytes.
            if (format == 0xfffe && avail >= 26) format = U16(body + 24);  // extensible: the sub-format's code
            if (format != 1 && format != 3 && format != 0x11) {
                error = "only PCM and IMA ADPCM sound is read";
                return false;
            }
            channels = U16(body + 2);
            sampleRate = static_cast<int>(U32(body + 4));
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            haveFormat = true;
        } else if (id == "fact" && avail >= 4) {
            adpcmSamples = U32(body);
        } else if (isData && format == 0x11) {
            // The count is still zero when no "fact" chunk came before the data, so such a file is
            // refused.
            if (channels != 1 || bits != 4 || adpcmSamples == 0 ||
                !ImaAdpcm::Decode(body, avail, blockAlign, adpcmSamples, samples)) {
                error = "IMA ADPCM is read in mono blocks with their length in a \"fact\" chunk";
                return false;
            }
            if (sampleRate <= 0) {
                error = "the format gives " + std::to_string(sampleRate) + " samples a second";
                return false;
            }
            return true;
        } else if (isData) {
            const bool floats = format == 3 && bits == 32;
            if (!haveFormat || (!floats && bits != 16 && bits != 8)) {
                error = "expected 8 or 16-bit PCM or 32-bit float samples before the data";
                return false;
            }
            if (channels <= 0 || sampleRate <= 0) {
                error = "the format gives " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                        " samples a second";
                return false;
            }
            samples.clear();
            if (floats) {
                // The division drops a cut-off last sample: 10 bytes give 2 floats.
                samples.resize(avail / 4);
                for (size_t i = 0; i < samples.size(); ++i) {
                    // Going through an integer and memcpy makes the read independent of the
                    // machine's byte order and of the body's alignment.
                    const uint32_t u = U32(body + i * 4);
                    float f;
                    std::memcpy(&f, &u, 4);
                    // NaN has no sample value (and no int16_t): it is silence.
                    samples[i] = std::isnan(f) ? 0 : static_cast<int16_t>(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
                }
            } else if (bits == 16) {
                samples.resize(avail / 2);
                for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(body + i * 2));
            } else {
                samples.resize(avail);
                // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
                // becomes 32512.
                for (size_t i = 0; i < avail; ++i) samples[i] = static_cast<int16_t>((static_cast<int>(body[i]) - 128) << 8);
            }
            return true;
        }
        // Bodies are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    error = "no sound data";
    return false;
}

bool WavFile::Write(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size counts what follows it: 4 bytes of "WAVE", 24 of format chunk and 8 of data header
    // make 36, plus the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(channels));
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Bytes a second: 44100 in mono at 2 bytes a sample give 88200.
    Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return static_cast<bool>(out);
}

bool WavFile::WriteAdpcm(const std::string& path, size_t blockAlign) const {
    if (channels != 1) return false;
    const std::vector<uint8_t> data = ImaAdpcm::Encode(samples, blockAlign);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<uint32_t>(data.size());
    const auto perBlock = static_cast<uint32_t>(ImaAdpcm::SamplesPerBlock(blockAlign));
    out.write("RIFF", 4);
    // 4 bytes of "WAVE", the 20-byte format body and the 4-byte "fact" body with 8 bytes of header
    // each, then the data header.
    Put32(out, 4 + 28 + 12 + 8 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 20);
    Put16(out, 0x11);
    Put16(out, 1);
    Put32(out, static_cast<uint32_t>(sampleRate));
    // Blocks a second times bytes a block; the product is taken in 64 bits so that a high rate
    // with large blocks does not wrap.
    Put32(out, static_cast<uint32_t>(static_cast<uint64_t>(sampleRate) * blockAlign / perBlock));
    Put16(out, static_cast<uint16_t>(blockAlign));
    Put16(out, 4);
    // Two more bytes of format follow, which plain PCM does without: the samples in each block.
    Put16(out, 2);
    Put16(out, static_cast<uint16_t>(perBlock));
    out.write("fact", 4);
    Put32(out, 4);
    // Parse takes the length from here and refuses a count of zero.
    Put32(out, static_cast<uint32_t>(samples.size()));
    out.write("data", 4);
    Put32(out, dataBytes);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(out);
}
