#pragma once
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"

// The music: one loop for each family of palettes, a few bars of chords,
// bass, a tune and soft drums, written as notes and played by small
// synthesised instruments. A note rings on past the loop's end into its start,
// as the loop plays it, so the loop has no seam.
namespace Music {

constexpr int Rate = 22050;

struct Loop {
    std::string name;  // the file's, without .wav
    WavFile wav;
};

std::vector<Loop> Loops();

}  // namespace Music
