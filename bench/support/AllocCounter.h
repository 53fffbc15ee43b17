#pragma once
#include <cstddef>

// Heap allocations made by the program since it started (every thread):
// global operator new, and Bullet's own allocator once counted.
size_t AllocationCount();
// Routes Bullet's allocations through the count; call before any Bullet object exists.
void CountBulletAllocations();
