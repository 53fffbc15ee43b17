#pragma once
#include <functional>
#include <string>

class Report;

// What the game does with replays (--replay, --save-replay).
struct ReplayHooks {
    // Before any window opens: reads and checks the replay (against the
    // assets folder's stages); what keeps it from playing, or empty.
    std::function<std::string(const std::string& file, const std::string& assetsDir)> load;
    // After prepareRun: the loaded replay plays once the scene is up
    // (quitting after it when asked); what keeps it from playing, or empty.
    std::function<std::string(bool quitAtEnd)> play;
    // In the page, where no command line shows an exit status: why the
    // address's replay does not load, for a message box in the game.
    std::function<void(const std::string& why)> refuse;
    // After the run: why the replay stopped short of playing, or empty.
    std::function<std::string()> failure;
    // The last run flown, as a replay's text; empty when none was.
    std::function<std::string()> last;
};

// What the game gives the application: its component types and its report fields.
struct GameHooks {
    std::function<void()> registerTypes;
    std::function<void(Report&)> addReportFields;
    // After the scene has loaded, before its first frame: what is wrong with
    // the start the command line asks for (exit status 2), or empty.
    std::function<std::string()> prepareRun;
    ReplayHooks replays;
};

// Runs the game from its command line and returns the exit status:
// 0 normal end, 2 bad arguments (a report target that cannot be written
// among them), 3 a data file or a replay that does not load, 4 the report
// or the replay could not be written at the end (a full disk, no run flown).
class App {
public:
    static int Run(int argc, char** argv, const GameHooks& hooks);
};
