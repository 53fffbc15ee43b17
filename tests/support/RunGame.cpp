#include "support/RunGame.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "support/TestEngine.h"

namespace fs = std::filesystem;

static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

static std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

GameRun RunGame(const std::vector<std::string>& args, const std::string& input) {
    const std::string dir = TestEngine::MakeTempDir("updraft-run");
    const std::string in = dir + "/in", out = dir + "/out", err = dir + "/err";
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = Quote(UPDRAFT_BIN);
    for (const auto& a : args) cmd += " " + Quote(a);
    cmd += " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
    GameRun r;
    const int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}

std::string WindowedGameCommand(const std::string& args, const std::string& errFile) {
    // In sanitizer builds the windowed game's leak check is off: the software
    // GL driver and the session bus library keep allocations, some in modules
    // unloaded before the check runs, which cannot be told apart by name.
    // Headless runs and the test programs keep the check.
    return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
           " -s '-screen 0 1280x720x24' " + Quote(UPDRAFT_BIN) + " " + args + " 2>" + Quote(errFile);
}

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

bool ToolsExpected() {
    const char* v = std::getenv("UPDRAFT_EXPECT_TOOLS");
    return v && std::string(v) == "1";
}
