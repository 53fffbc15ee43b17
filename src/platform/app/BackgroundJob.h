#pragma once
#include <atomic>
#include <functional>
#include <thread>

// One piece of work that touches nothing the main thread uses while it runs
// (and throws nothing), done beside the frames: on a thread of its own on the desktop; in the
// browser, whose build has no threads, on the caller's thread at Wait.
class BackgroundJob {
public:
    explicit BackgroundJob(std::function<void()> work);
    ~BackgroundJob();  // waits for work under way (in the browser, work not begun is dropped)
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Whether the work has finished (never before Wait in the browser).
    bool Done() const { return m_done.load(std::memory_order_acquire); }
    // Returns once the work has finished; what it wrote is then the caller's.
    void Wait();

private:
    std::function<void()> m_work;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
