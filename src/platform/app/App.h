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
};

// Runs the game from its command line and returns the exit status:
// 0 normal end, 2 bad arguments (a report target that cannot be written
// among them), 3 a data file that does not load, 4 the report could not be
// written at the end (a full disk).
class App {
public:
    static int Run(int argc, char** argv, const GameHooks& hooks);
};
