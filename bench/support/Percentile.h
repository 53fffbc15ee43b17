#pragma once
#include <vector>

#include <benchmark/benchmark.h>

// The value below which `fraction` of the samples lie (nearest rank): 0.5 the
// median, 0.99 the slowest but one in a hundred.
double Percentile(std::vector<double> samples, double fraction);

struct Samples;

// The engine's and the bare world's step times (µs) side by side: p50 and
// p99 of each, and their ratios.
void ReportSideBySide(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& theirs);
// The same from samples that left out the preempted ones, with their counts;
// `prefix` names the engine's side ("engine", "frame").
void ReportSideBySide(benchmark::State& state, const Samples& ours, const Samples& theirs, const char* prefix = "engine");
