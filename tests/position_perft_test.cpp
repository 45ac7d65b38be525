/*
 * Counts the leaves of the legal move tree to a fixed depth and compares them with known totals,
 * which tests generating, making, unmaking and legality together. Each table row runs as a test of
 * its own: it loads its position, counts, then checks that Pos and GamePly are back where they
 * began.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "position_setup.h"
#include "tools/tools.h"

namespace {

// Depth is in plies, and nodes counts only the positions at the last ply: from the initial
// position depth 2 gives 400, without the 20 after one ply.
struct PerftCase {
    const char* fen;
    int depth;
    uint64_t nodes;
};

// clang-format off
constexpr PerftCase PerftCases[] = {
    // Published positions at shallower depths (the tool checks the deeper ones).
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, 9467},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890},
    // Pins along the en-passant rank, discovered checks, castling, promotions.
    {"3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1", 4, 10138},
    {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4, 13931},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", 4, 6399},
    {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", 4, 7418},
    {"r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1", 3, 27826},
    {"2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1", 4, 19174},
    {"8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", 4, 31961},
    {"8/k1P5/8/1K6/8/8/8/8 w - - 0 1", 5, 10857},
};
// clang-format on

class PerftTable : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PerftTable, CountsLegalLeaves) {
    const PerftCase& c = GetParam();
    ASSERT_TRUE(LoadFen(c.fen));
    const PositionBlock before = Pos;
    EXPECT_EQ(c.nodes, Perft(c.depth)) << c.fen;
    // A ply other than 0 would mean that a move was made and not taken back.
    EXPECT_EQ(0, GamePly);
    EXPECT_EQ(0, std::memcmp(&before, &Pos, sizeof Pos))
        << "perft must leave the position as found";
}

INSTANTIATE_TEST_SUITE_P(Position, PerftTable, ::testing::ValuesIn(PerftCases),
                         [](const ::testing::TestParamInfo<PerftCase>& param) {
                             // Test names must be unique and free of punctuation, so the row index
                             // is used, not the FEN; the first is Case0Depth4.
                             return "Case" + std::to_string(param.index) + "Depth" +
                                    std::to_string(param.param.depth);
                         });

}  // namespace
