#pragma once
#include <chrono>
#include <vector>

// Times one sample and tells whether the scheduler took the thread away
// meanwhile (a context switch, from getrusage's counts for this thread): on
// a shared machine such a sample measures the scheduler, not the code, so
// it is kept apart.
class SampleTimer {
public:
    void Start();
    // Microseconds since Start; false when a context switch fell inside.
    bool Stop(double& micros);

private:
    long m_switches = 0;
    std::chrono::steady_clock::time_point m_start;
};

// Samples of one side of a comparison, with the preempted ones counted apart.
struct Samples {
    std::vector<double> kept;
    long preempted = 0;
    void Add(SampleTimer& timer) {
        double us = 0.0;
        if (timer.Stop(us)) kept.push_back(us);
        else ++preempted;
    }
};
