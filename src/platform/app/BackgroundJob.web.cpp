#include "platform/app/BackgroundJob.h"

BackgroundJob::BackgroundJob(std::function<void()> work) : m_work(std::move(work)) {}

// Work not begun is not needed any more.
BackgroundJob::~BackgroundJob() = default;

void BackgroundJob::Wait() {
    if (Done()) return;
    m_work();
    m_done.store(true, std::memory_order_release);
}
