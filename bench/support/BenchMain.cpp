#include <benchmark/benchmark.h>

#include "support/AllocCounter.h"

// Every benchmark program counts Bullet's allocations with its own.
int main(int argc, char** argv) {
    CountBulletAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
