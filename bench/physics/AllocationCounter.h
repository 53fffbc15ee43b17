#pragma once
#include <cstdint>

// Counts every heap allocation of this program: global operator new and
// Bullet's own allocator (which uses malloc unless told otherwise).
class AllocationCounter {
public:
    // Routes Bullet's allocations through the counter; call before any Bullet object exists.
    static void Install();
    static uint64_t Count();
};
