#pragma once
#include <functional>

class Report;

// What the game gives the application: its component types and its report fields.
struct GameHooks {
    std::function<void()> registerTypes;
    std::function<void(Report&)> addReportFields;
};

// Runs the game from its command line and returns the exit status:
// 0 normal end, 2 bad arguments (a report target that cannot be written
// among them), 3 a data file that does not load, 4 the report could not be
// written at the end (a full disk).
class App {
public:
    static int Run(int argc, char** argv, const GameHooks& hooks);
};
