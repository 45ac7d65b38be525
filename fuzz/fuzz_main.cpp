// One libFuzzer target; the build names which entry point it drives (FUZZ_TARGET_NAME).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "entry_points.h"

namespace {

const FuzzTarget& Target() {
    static const FuzzTarget* target = [] {
        for (const FuzzTarget& t : FuzzTargets)
            if (!std::strcmp(t.Name, FUZZ_TARGET_NAME)) return &t;
        std::fprintf(stderr, "no fuzz target named %s\n", FUZZ_TARGET_NAME);
        std::abort();
    }();
    return *target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Target().Run(data, size);
    return 0;
}
