#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// Where the hero flew on a run, for its ghost: its place and pitch every
// Every physics steps from the run's first press on, to a little after its
// outcome. Kept beside the stage's best run (BestRuns) and bound to it by
// the replay's checksum; a small sealed text:
//
//   updraft ghost 1
//   replay a0ad6236fb657a0a
//   every 4
//   0 30 0 0                          x y z pitch (radians about x), one a line
//   ...
//   checksum 5b1e0c7d9f2a4e36
class GhostTrack {
public:
    static constexpr int Every = 4;
    static constexpr size_t MaxBytes = 256 * 1024;
    static constexpr size_t MaxSamples = 10000;

    struct Sample {
        glm::vec3 pos{0.0f};
        float pitch = 0.0f;
        bool operator==(const Sample&) const = default;
    };

    std::string replay;  // the checksum of the replay it goes with
    std::vector<Sample> samples;

    std::string Write() const;
    // Empty when `text` is a whole track, else what is wrong (and *this is left blank).
    std::string Parse(std::string_view text);
    // Where the hero was `steps` steps (a fraction between two) after the
    // first press; false before the first sample and past the last.
    bool At(double steps, glm::vec3& pos, float& pitch) const;

    bool operator==(const GhostTrack&) const = default;
};
