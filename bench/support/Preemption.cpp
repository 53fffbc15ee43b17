/*
 * Sets a per-thread context-switch count beside a steady clock, so a timing can be told apart when
 * the count moved.
 */
#include "support/Preemption.h"

#include <sys/resource.h>

namespace {

long Switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw + usage.ru_nvcsw;
}

}  // namespace

void SampleTimer::Start() {
    // Counted before the clock starts, and Stop reads the clock before counting, so neither
    // getrusage call is timed.
    m_switches = Switches();
    m_start = std::chrono::steady_clock::now();
}

bool SampleTimer::Stop(double& micros) {
    const auto end = std::chrono::steady_clock::now();
    micros = std::chrono::duration<double, std::micro>(end - m_start).count();
    return Switches() == m_switches;
}
