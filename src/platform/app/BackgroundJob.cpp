/*
 * Starts the work on its own thread at construction; Wait joins that thread, and the destructor
 * calls Wait.
 */
#include "platform/app/BackgroundJob.h"

BackgroundJob::BackgroundJob(std::function<void()> work) : m_work(std::move(work)) {
    m_thread = std::thread([this] {
        m_work();
        m_done.store(true, std::memory_order_release);
    });
}

BackgroundJob::~BackgroundJob() { Wait(); }

void BackgroundJob::Wait() {
    if (m_thread.joinable()) m_thread.join();
}
