#include <gtest/gtest.h>

#include <cstring>

#include "position_setup.h"

namespace {

struct LegalCase {
    const char* fen;
    bool hasLegalMove;
    bool stalemate;
};

// clang-format off
constexpr LegalCase LegalCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, false},
    {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", false, false},    // mated: in check, no move
    {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", false, true},     // stalemate
    {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", true, false},    // in check, Kxe2
    {"k7/P7/1K6/8/8/8/8/8 b - - 0 1", false, true},      // king boxed in by pawn and king
    {"8/8/8/8/8/5k2/5p2/5K2 w - - 0 1", false, true},    // blocked by a protected pawn
};
// clang-format on

TEST(PositionLegal, HasLegalMoveAndStalemate) {
    for (const LegalCase& c : LegalCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        const PositionBlock before = Pos;
        EXPECT_EQ(c.hasLegalMove, HasLegalMove()) << c.fen;
        EXPECT_EQ(c.stalemate, IsStalemate()) << c.fen;
        EXPECT_EQ(0, std::memcmp(&before, &Pos, sizeof Pos)) << c.fen;
        EXPECT_EQ(0, GamePly);
    }
}

}  // namespace
