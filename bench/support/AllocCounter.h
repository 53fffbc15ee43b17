#pragma once
#include <cstddef>

// Heap allocations made by the program since it started (every thread).
size_t AllocationCount();
