#pragma once
#include <functional>
#include <string>

class Report;

// What the game gives the application: its component types and its report fields.
struct GameHooks {
    std::function<void()> registerTypes;
    std::function<void(Report&)> addReportFields;
    // After the scene has loaded, before its first frame: what is wrong with
    // the start the command line asks for (exit status 2), or empty.
    std::function<std::string()> prepareRun;
    // --replay FILE: first, before any window opens, the game reads and
    // checks the replay (against the assets folder's stages); then, after
    // prepareRun, it sets it to play once the scene is up (quitting after it
    // when asked). Each gives what keeps it from playing (exit status 3), or empty.
    std::function<std::string(const std::string& file, const std::string& assetsDir)> loadReplay;
    std::function<std::string(bool quitAtEnd)> playReplay;
    // After the run: why the replay stopped short of playing (status 3 too), or empty.
    std::function<std::string()> replayFailure;
    // --save-replay: the last run flown, as a replay's text; empty when none was.
    std::function<std::string()> lastReplay;
};

// Runs the game from its command line and returns the exit status:
// 0 normal end, 2 bad arguments (a report target that cannot be written
// among them), 3 a data file or a replay that does not load, 4 the report
// or the replay could not be written at the end (a full disk, no run flown).
class App {
public:
    static int Run(int argc, char** argv, const GameHooks& hooks);
};
