#include <gtest/gtest.h>

#include <functional>

#include "position/makemove.h"
#include "position_setup.h"

namespace {

// Each corruption of a sound position is one that a faulty make or unmake could leave.
TEST(PositionIsSane, CatchesEachBrokenInvariant) {
    const char* fen = "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1";
    const struct {
        const char* what;
        std::function<void()> corrupt;
    } cases[] = {
        {"board names a piece elsewhere", [] { Pos.Board[SqB1] = Pos.Board[SqA1]; }},
        {"piece list names an empty square", [] { Piece(1).Square = SqD1; }},
        {"piece of no kind", [] { Pos.PieceList[Pos.Board[SqA1] + 16].Kind = NoKind; }},
        {"pawn count", [] { ++Pos.Board[WhitePawnCount]; }},
        {"rook count", [] { --Pos.Board[BlackRookCount]; }},
        {"piece units", [] { ++Pos.Board[WhitePieceUnits]; }},
        {"castling flag not 0 or 1", [] { Pos.Board[WhiteRookH1Moved] = 2; }},
        {"king flag clear, king away",
         [] {
             Pos.Board[SqE1] = 0;
             Pos.Board[SqF1] = 1;
             Piece(1).Square = SqF1;
         }},
        {"stray off-board cell", [] { Pos.Board[SqH1 + 1 + 16 * 3] = 1; }},
        {"side to move", [] { Pos.SideToMove = 2; }},
        {"negative clock", [] { Pos.HalfmoveClock = -1; }},
        {"en passant on the wrong rank", [] { Pos.EpSquare = 0x34; }},
        {"en passant with no pawn in front", [] { Pos.EpSquare = 0x52; }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadFen(fen));
        ASSERT_TRUE(PositionIsSane());
        c.corrupt();
        EXPECT_FALSE(PositionIsSane()) << c.what;
    }
}

// Every move of a busy position, made and taken back, keeps every invariant.
TEST(PositionIsSane, HoldsAcrossMakeAndUnmake) {
    ASSERT_TRUE(LoadFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    TMoveList list;
    GenerateMoves(list);
    for (const TMoveEntry& m : list) {
        MakeMove(m);
        EXPECT_TRUE(PositionIsSane()) << MoveToText(m);
        MakeNullMove();
        EXPECT_TRUE(PositionIsSane()) << MoveToText(m);
        UnmakeMove();
        UnmakeMove();
        EXPECT_TRUE(PositionIsSane()) << MoveToText(m);
    }
}

}  // namespace
