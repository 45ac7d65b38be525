// The test program's entry. Every test starts from the engine state that start-up leaves,
// whatever ran before it in this process: the tests pass alone, in any order and repeated.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>

#include "host/engine.h"

namespace {

constexpr uint64_t TestKeySeed = 12345;  // a fixed key table, so that hash indices repeat

class FreshEngineState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { ResetEngineState(TestKeySeed); }
};

}  // namespace

int main(int argc, char** argv) {
    // The reset frees and makes again some 75 MiB of objects: kept in the heap instead of
    // returned to the system, their pages stay mapped and a reset costs milliseconds.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshEngineState);
    return RUN_ALL_TESTS();
}
