#pragma once
#include <cstdint>

// Counts the program's C++ heap allocations (operator new), so a benchmark
// can report how many a frame makes.
uint64_t AllocationCount();
