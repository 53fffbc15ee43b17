#pragma once
#include <string>
#include <utility>
#include <vector>

// One run of another program, timed from its start to its exit, with the most
// memory it held (resident set, as the kernel counts it for the child).
struct ChildRun {
    int status = -1;       // exit status, or -1 when it did not exit normally
    double seconds = 0.0;  // wall time from spawn to exit
    double peakMb = 0.0;   // peak resident memory in MiB
    std::string out;       // what it wrote to standard output
};

// Runs `argv` with `env` added to this process's environment; standard error
// is dropped.
ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env);
