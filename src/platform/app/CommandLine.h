#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The game's command line. Bad arguments make Parse fail with a message;
// the caller prints it with the usage and exits with status 2.
struct CommandLine {
    bool headless = false;
    std::optional<float> dt;
    std::optional<float> seconds;
    std::optional<long> frames;
    std::string inputFile;  // "-" for standard input
    std::string dataDir;
    std::string sceneFile;
    std::string assetsDir;
    std::optional<uint32_t> seed;
    std::string reportFile;  // "-" for standard output
    std::string screenshotFile;
    std::string replayFile;      // --replay: played in place of --input
    std::string saveReplayFile;  // --save-replay: "-" for standard output
    // --level N --stage S: where the run starts (level from 1, stage from 0), or -1.
    int startLevel = -1;
    int startStage = -1;
    std::optional<int> maxFps;  // the frame-rate cap in a window (0: none); else the game's target
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    // --safe-area L,T,R,B: the screen's edges a phone's notch and bars would cover, in pixels.
    std::optional<std::array<float, 4>> safeArea;
    bool fullscreen = false;
    bool dev = false;
    bool version = false;
    bool help = false;

    // Returns an empty string on success, else what is wrong.
    std::string Parse(const std::vector<std::string>& args);
    static const char* Usage();
};
