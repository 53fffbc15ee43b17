#pragma once
#include <vector>

#include <benchmark/benchmark.h>

// The value below which `fraction` of the samples lie (nearest rank): 0.5 the
// median, 0.99 the slowest but one in a hundred.
double Percentile(std::vector<double> samples, double fraction);

// The engine's and the bare world's step times (µs) side by side: p50 and
// p99 of each, and their ratios.
void ReportSideBySide(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& theirs);
