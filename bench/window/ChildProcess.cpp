/*
 * Builds the child's environment and argument arrays, spawns it with standard output sent to a
 * temporary file, waits for it and reads the file back. A file needs no reader, so a child that
 * writes a lot does not block while the parent sits in wait4. When the spawn fails, the result
 * keeps its defaults, status -1 and zero figures, and the file is still removed.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The "=" makes the whole name match: an override of HOME replaces HOME=/root but keeps
        // HOMEPAGE=x.
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const auto& kv) { return entry.rfind(kv.first + "=", 0) == 0; });
        if (!replaced) envText.push_back(entry);
    }
    for (const auto& [key, value] : env) envText.push_back(key + "=" + value);
    std::vector<char*> envp, args;
    // Pointers are taken only once envText is complete, since a later push_back could move the
    // strings they point into.
    for (std::string& s : envText) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText = argv;
    for (std::string& s : argText) args.push_back(s.data());
    args.push_back(nullptr);

    char outName[] = "/tmp/updraft-bench-out-XXXXXX";
    const int outFd = mkstemp(outName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    ChildRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int raw = 0;
        rusage usage{};
        wait4(pid, &raw, 0, &usage);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // Linux gives ru_maxrss in KiB: 204800 becomes 200 MiB.
        run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(outFd);
    std::ifstream in(outName);
    std::stringstream text;
    text << in.rdbuf();
    run.out = text.str();
    std::remove(outName);
    return run;
}
