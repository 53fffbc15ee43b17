#pragma once
#include <string>
#include <vector>

// Runs the game binary and collects what it says.
struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

GameRun RunGame(const std::vector<std::string>& args, const std::string& input = std::string());

// The shell command that runs the game under Xvfb with `args` (already quoted
// as needed), its errors into `errFile`. Each test process gets a display
// number of its own, so parallel runs do not race for one.
std::string WindowedGameCommand(const std::string& args, const std::string& errFile);
bool HaveXvfb();
// A test without a tool it needs is skipped on a developer's machine, and
// fails where scripts/setup has installed every tool (scripts/test and
// scripts/test-sanitizers set UPDRAFT_EXPECT_TOOLS=1).
bool ToolsExpected();
