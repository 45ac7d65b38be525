// Time controls through the protocol: a clock at or below zero still gives a move.
#include <algorithm>
#include <string>
#include <vector>

#include "engine_process.h"

using engine_test::EngineProcess;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

// The search needs well under a second for its three sure iterations; a search that never
// stops fails here instead of hanging the suite.
constexpr int MoveTimeoutMs = 60'000;

// The highest depth among the thinking lines before the move.
int MaxDepth(const std::vector<std::string>& lines) {
    int depth = 0;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] >= '0' && line[0] <= '9')
            depth = std::max(depth, std::stoi(line));
    return depth;
}

TEST(ProtocolTime, LimitAtOrBelowZeroStopsAfterTheThirdIteration) {
    // "st -1" is taken as the smallest limit; "level 0 -1 0" leaves a clock 60 s below zero,
    // as a long search before a new game at a short control does ("st 36", "go", "new",
    // "level 0 0:05 0"). Either way the first time check after iteration 3 stops the search.
    const std::vector<std::vector<const char*>> flows = {
        {"st -1"},
        {"st 0"},
        {"level 0 -1 0"},
        {"st 1", "go", "new", "level 0 -1 0"},
    };
    for (const auto& flow : flows) {
        TempDir dir;
        EngineProcess engine(dir.Path());
        Replica board;
        engine.Send("new");
        for (const char* line : flow) {
            engine.Send(line);
            if (std::string(line) != "go") continue;
            ASSERT_TRUE(engine.ReadLineStartingWith("move ", nullptr, MoveTimeoutMs));
        }
        engine.Send("go");
        std::vector<std::string> lines;
        const auto move = engine.ReadLineStartingWith("move ", &lines, MoveTimeoutMs);
        ASSERT_TRUE(move) << flow.back();
        EXPECT_TRUE(board.Play(move->substr(5))) << *move;
        // Thinking lines of iterations 1 to 3, then the final line of the cut iteration 4.
        EXPECT_EQ(4, MaxDepth(lines)) << flow.back();
    }
}

}  // namespace
