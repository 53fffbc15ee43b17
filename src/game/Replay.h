#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// One run as it was flown, as a small text document, one item a line:
//
//   updraft replay 1                  the format
//   game 0.1.0                        the game's version
//   stages 9f1c2a7d33e0b845           the stage set (StageSet::Id)
//   level 2 / stage 1 / object Stage5 where it was flown
//   seed 7 / draws 1042               the random generator as the run began
//   pending EnableDiveDetect          a timed call of the hero left from before
//   carry Levels/Stage5/Slab <words>  a stage object's state as the run began
//   18 press / 35 release / 17 call StartForce
//                                     what the hero was given, after how many
//                                     of the run's physics steps, in order
//   steps 1193                        how many steps were recorded
//   outcome stage_finished 1043       how it ended, and at which step
//   rings 13 / gems 46 / multiplier 1 / hero 0 11.9 343.3
//   checksum 1a2b3c4d5e6f7081         of every byte above its line
//
// Parse takes no file on trust: at most MaxBytes, every line checked, the
// steps in order, the checksum matched; what is wrong comes back in words.
class Replay {
public:
    static constexpr int Format = 1;
    static constexpr size_t MaxBytes = 64 * 1024;
    static constexpr long MaxSteps = 360000;  // two hours of physics steps
    static constexpr size_t MaxEvents = 20000;

    struct Event {
        enum class Kind { Press, Release, Call } kind = Kind::Press;
        long step = 0;
        std::string method;  // a call's operation
        bool operator==(const Event&) const = default;
    };
    struct Carried {
        std::string path;   // the node of the stage object
        std::string words;  // its state, as it wrote it
        bool operator==(const Carried&) const = default;
    };

    std::string game;
    std::string stages;
    int level = 1;
    int stage = 0;
    std::string object;
    uint32_t seed = 0;
    uint64_t draws = 0;
    std::vector<std::string> pending;
    std::vector<Carried> carried;
    std::vector<Event> events;
    long steps = 0;
    std::string outcome = "waiting";
    long outcomeStep = -1;
    int rings = 0;
    int gems = 0;
    int multiplier = 1;
    glm::vec3 hero{0.0f};

    // The document, its checksum line last.
    std::string Write() const;
    // That line's digest (16 hexadecimal digits), which names this run.
    std::string Checksum() const;
    // Empty when `text` is a whole replay, else what is wrong (and *this is
    // left as a blank replay).
    std::string Parse(std::string_view text);
    // Empty when this game can play it: the same version and stage set.
    std::string CheckFor(const std::string& gameVersion, const std::string& stageSet) const;

    // The hero's timed operations that a replay carries; none other is ever called.
    static constexpr std::array<std::string_view, 3> TimedCalls = {"StartForce", "EnableUpMove", "EnableDiveDetect"};
    static bool IsTimedCall(std::string_view method);
    // The outcomes a run ends in.
    static bool IsOutcome(std::string_view outcome);
    static bool Finished(std::string_view outcome) { return outcome == "stage_finished" || outcome == "won"; }

    bool operator==(const Replay&) const = default;

private:
    std::string Body() const;
};
