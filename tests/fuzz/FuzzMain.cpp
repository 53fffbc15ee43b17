// libFuzzer's entry for one target, named by UPDRAFT_FUZZ_TARGET at build time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fuzz::Target target = Fuzz::Find(UPDRAFT_FUZZ_TARGET);
    const std::string broken = target(std::string(reinterpret_cast<const char*>(data), size));
    if (!broken.empty()) {
        std::fprintf(stderr, "fuzz %s: %s\n", UPDRAFT_FUZZ_TARGET, broken.c_str());
        std::abort();  // libFuzzer keeps the input as a crash
    }
    return 0;
}
