#include "support/Percentile.h"

#include <algorithm>
#include <cmath>

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    std::sort(samples.begin(), samples.end());
    const double rank = std::ceil(fraction * static_cast<double>(samples.size()));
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
