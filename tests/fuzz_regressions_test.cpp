// Replays every input kept for the fuzz targets (fuzz/regressions/<target>/, the inputs that
// once found a fault, and fuzz/seeds/<target>/) through the same entry points, so the normal
// test run keeps them fixed. A fault aborts the test process or trips the sanitizer build.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "entry_points.h"

// Names the target in test listings instead of its bytes (found by argument lookup).
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.Name; }

namespace {

class FuzzInputs : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzInputs, KeptInputsRunClean) {
    const FuzzTarget& target = GetParam();
    int replayed = 0;
    for (const char* folder : {"regressions", "seeds"}) {
        const auto dir = std::filesystem::path(TARNWICK_SOURCE_DIR) / "fuzz" / folder / target.Name;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            target.Run(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no kept inputs for " << target.Name;
}

INSTANTIATE_TEST_SUITE_P(All, FuzzInputs, testing::ValuesIn(FuzzTargets),
                         [](const testing::TestParamInfo<FuzzTarget>& param) {
                             return std::string(param.param.Name);
                         });

}  // namespace
