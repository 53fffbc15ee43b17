#pragma once
#include <vector>

// The value below which `fraction` of the samples lie (nearest rank): 0.5 the
// median, 0.99 the slowest but one in a hundred.
double Percentile(std::vector<double> samples, double fraction);
