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
