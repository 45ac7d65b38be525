#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/game.h"
#include "search_setup.h"

namespace {

TEST(SearchThink, FindsMateAndLeavesALegalMove) {
    SetUpSearch("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    const TSearchResult& result = Think(3);
    EXPECT_EQ("d1d8", MoveToText(result.Move));
    EXPECT_GT(result.Score, -LostScore);
    EXPECT_EQ(3, result.Depth);
    EXPECT_EQ(0, GamePly);
}

TEST(SearchThink, SingleLegalMoveStopsAfterThreeIterations) {
    SetUpSearch("7k/8/8/8/8/8/6q1/7K w - - 0 1");  // only Kxg2
    const TSearchResult& result = Think(10);
    EXPECT_EQ(3, result.Depth);
    EXPECT_TRUE(result.OnlyMove);
    EXPECT_EQ("h1g2", MoveToText(result.Move));
}

TEST(SearchThink, NeverLeavesAStaleOrIllegalMove) {
    // A move of another position, and a depth below 1: still one iteration, a legal move.
    SetUpSearch("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Search->RememberPlayedMove(*FindLegalMove("e2e4"));
    SetUpSearch("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");  // in check; Kxe2 is the only way out
    const TSearchResult& result = Think(0);
    EXPECT_EQ(1, result.Depth);
    EXPECT_EQ("e1e2", MoveToText(result.Move));
}

TEST(SearchThink, FullStacksLeaveRoomForTheSearch) {
    SetUpSearch("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    for (int ply = 1; ply <= MaxGamePly; ++ply) {
        PositionHistory[ply] = Pos;
        KeyHistory[ply] = 0;
    }
    GamePly = MaxGamePly;
    const TSearchResult& result = Think(4);
    EXPECT_EQ(MaxGamePly - SearchRoom, GamePly);
    EXPECT_TRUE(IsLegalHere(result.Move));
}

TEST(SearchThink, ResignRule) {
    Game.ResignCount = 0;
    TSearchResult result;
    const auto fires = [&](int32_t score, int32_t firstScore) {
        result.Score = score;
        result.FirstScore = firstScore;
        return ResignRuleFires(result);
    };
    EXPECT_FALSE(fires(-901, -501));
    EXPECT_FALSE(fires(-901, -501));
    EXPECT_TRUE(fires(-901, -501));   // the third search in a row
    EXPECT_TRUE(fires(-901, -501));   // and every further one
    EXPECT_FALSE(fires(-901, -500));  // the board was not bad enough
    EXPECT_EQ(0, Game.ResignCount);
    EXPECT_FALSE(fires(-900, -600));
    EXPECT_EQ(0, Game.ResignCount);
}

std::string RunBench(const char* depth) {
    const std::string command = std::string(TARNWICK_BINARY) + " bench " + depth;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out, lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        // Times differ from run to run; positions, nodes and moves may not.
        if (line.rfind("position", 0) == 0) lines += line;
        out = line;
    }
    pclose(pipe);
    const std::string total = out.substr(0, out.find(" nodes"));
    return lines + "total " + total;
}

TEST(SearchBench, TwoRunsGiveTheSameSignature) {
    const std::string first = RunBench("4");
    EXPECT_NE(std::string::npos, first.find("position 10"));
    EXPECT_EQ(first, RunBench("4"));
}

}  // namespace
