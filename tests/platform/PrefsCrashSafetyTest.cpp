/*
 * Kills a process at random moments while it saves and checks that the store it leaves is one
 * complete generation. A forked child rewrites every key with the same generation number and saves
 * in a loop; the parent waits for its ready byte, pauses, kills it and loads the file. The same
 * file is used from run to run, so the child continues from the last generation on disk and the
 * number may stay or grow but not go back.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/Prefs.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

// Twelve of each kind, so a generation is 36 keys: ints, texts and floats that all derive from one
// number.
constexpr int kKeys = 12;

// The letter keeps the kinds apart: key 3 is "n3" as an int, "s3" as a text and "f3" as a float.
std::string IntKey(int k) { return "n" + std::to_string(k); }
std::string TextKey(int k) { return "s" + std::to_string(k); }
// Texts that grow, so the file changes length from one generation to the next.
std::string Text(int generation) { return "generation " + std::to_string(generation) + std::string(generation % 7, '+'); }

// The child: from the generation on disk on, rewrites every key and saves, until killed.
[[noreturn]] void RewriteForever(const std::string& path, int readyFd) {
    // The kernel kills the child when its parent dies, so an aborted test leaves no process
    // looping here.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    Prefs p(path);
    p.Load();
    int generation = p.GetInt(IntKey(0), 0);
    const char ready = 1;
    // Sent after the load, so the parent's pause is spent on rewriting and not on starting up.
    // _exit skips the destructors and exit handlers the child inherited from the test process.
    if (write(readyFd, &ready, 1) != 1) _exit(1);
    for (;;) {
        ++generation;
        for (int k = 0; k < kKeys; ++k) {
            p.SetInt(IntKey(k), generation);
            p.SetString(TextKey(k), Text(generation));
            p.SetFloat("f" + std::to_string(k), static_cast<float>(generation) * 0.5f);
        }
        if (!p.Save()) _exit(2);
    }
}

class PrefsCrashSafety : public ::testing::Test {
protected:
    // Removes the folder after the test. The child does not get here, as it ends by a signal or by
    // _exit.
    ~PrefsCrashSafety() override { fs::remove_all(dir); }
    const std::string dir = TestEngine::MakeTempDir("prefs-crash");
    const std::string path = dir + "/prefs.json";
};

// How long one save of the writer's store takes on this disk now, in microseconds.
int SaveMicros(const std::string& path) {
    Prefs p(path);
    for (int k = 0; k < kKeys; ++k) p.SetString(TextKey(k), Text(k));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) p.Save();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count() / 10);
}

TEST_F(PrefsCrashSafety, AKillAtAnyMomentLeavesOneWholeGeneration) {
    // The seed is fixed, but where a kill lands still depends on the disk and the scheduler.
    std::mt19937 rng(20240510);
    // Kills land within a few saves of the start, however slow the disk is today.
    std::uniform_int_distribution<int> pauseMicros(0, std::max(3000, 3 * SaveMicros(dir + "/timing.json")));
    int last = 0;
    int advanced = 0;
    constexpr int kRuns = 300;
    for (int run = 0; run < kRuns; ++run) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            RewriteForever(path, pipeFds[1]);
        }
        // With the parent's copy of the write end closed, a child that dies early makes the read
        // below return 0 instead of blocking.
        close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(read(pipeFds[0], &ready, 1), 1) << "the writer did not start";
        close(pipeFds[0]);
        usleep(static_cast<useconds_t>(pauseMicros(rng)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so that nothing writes to the store while it is checked.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child that left through _exit, with 1 for the pipe or 2 for a failed save, ends the
        // test here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        Prefs p(path);
        p.Load();
        ASSERT_EQ(p.MovedAsideTo(), "") << "run " << run << ": the store did not load";
        const int generation = p.GetInt(IntKey(0), 0);
        ASSERT_GE(generation, last) << "run " << run << ": an older store came back";
        // Generation 0 means no save has completed yet, so there are no keys to compare.
        for (int k = 0; k < kKeys && generation > 0; ++k) {
            ASSERT_EQ(p.GetInt(IntKey(k), -1), generation) << "run " << run << ", key " << k;
            ASSERT_EQ(p.GetString(TextKey(k)), Text(generation)) << "run " << run << ", key " << k;
            ASSERT_EQ(p.GetFloat("f" + std::to_string(k)), static_cast<float>(generation) * 0.5f);
        }
        // Counts the runs in which at least one new save landed; more than 75 of the 300 must.
        advanced += generation > last;
        last = generation;
    }
    // Kills before any save completed would prove nothing.
    EXPECT_GT(advanced, kRuns / 4);
}

}  // namespace
