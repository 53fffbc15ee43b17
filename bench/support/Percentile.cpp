/*
 * Turns lists of step times into percentiles and writes them, with the engine's ratio to the bare
 * world, as benchmark counters. A ratio above 1 means the engine's side took longer.
 */
#include "support/Percentile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "support/Preemption.h"

// Takes a copy, so sorting leaves the caller's order alone. No samples give 0.
double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(fraction * static_cast<double>(samples.size()));
    // For 5 samples at 0.5 the rank is ceil(2.5) = 3, so index 2. The clamp lets a fraction of 0
    // pick the first sample instead of running below it.
    const size_t i = static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(samples.size()))) - 1;
    return samples[i];
}

void ReportSideBySide(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& theirs) {
    state.counters["engine_us_p50"] = Percentile(ours, 0.5);
    state.counters["bare_us_p50"] = Percentile(theirs, 0.5);
    state.counters["engine_us_p99"] = Percentile(ours, 0.99);
    state.counters["bare_us_p99"] = Percentile(theirs, 0.99);
    state.counters["ratio_p50"] = Percentile(ours, 0.5) / Percentile(theirs, 0.5);
    state.counters["ratio_p99"] = Percentile(ours, 0.99) / Percentile(theirs, 0.99);
}

void ReportSideBySide(benchmark::State& state, const Samples& ours, const Samples& theirs, const char* prefix) {
    const std::string p = prefix;
    const double o50 = Percentile(ours.kept, 0.5), o99 = Percentile(ours.kept, 0.99);
    const double b50 = Percentile(theirs.kept, 0.5), b99 = Percentile(theirs.kept, 0.99);
    state.counters[p + "_us_p50"] = o50;
    state.counters[p + "_us_p99"] = o99;
    // The bare counters carry no prefix, so a second call on the same state with another prefix
    // overwrites them while both engine sides stay.
    state.counters["bare_us_p50"] = b50;
    state.counters["bare_us_p99"] = b99;
    state.counters[p + "_over_bare_p50"] = o50 / b50;
    state.counters[p + "_over_bare_p99"] = o99 / b99;
    state.counters[p + "_preempted"] = static_cast<double>(ours.preempted);
    state.counters["bare_preempted"] = static_cast<double>(theirs.preempted);
}
