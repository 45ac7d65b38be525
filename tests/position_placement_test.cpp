#include <gtest/gtest.h>

#include "host/setup.h"
#include "position/keys.h"
#include "position/placement.h"

namespace {

// Takes a block built by the placement functions as the position, with its keys: then
// PositionIsSane compares every view with the piece list.
bool SaneAsPosition(const PositionBlock& block) {
    Pos = block;
    RefreshKeys();
    return PositionIsSane();
}

// Each primitive on its own, from a block with kings and a few pieces: after each step every
// view (board, piece list, square sets, OnBoard, counters, units) agrees with the others.
TEST(Placement, EveryStepKeepsTheViewsInStep) {
    InitTables();
    PositionBlock b = EmptyBlock();
    PutPiece(b, KingNumber, King, SqE1);
    PutPiece(b, -KingNumber, King, SqE8);
    ASSERT_TRUE(SaneAsPosition(b));
    EXPECT_EQ(NoPieceUnits, PieceUnits(White));
    EXPECT_EQ(0u, b.OnBoard[White] & ~OnBoardBit(KingNumber));

    PutPiece(b, HRookNumber, Rook, SqH1);
    PutPiece(b, -DarkBishopNumber, Bishop, SqF8);
    PutPiece(b, FirstPawnNumber + 6, Pawn, 0x66);  // a white pawn on g7
    ASSERT_TRUE(SaneAsPosition(b));
    EXPECT_EQ(TwoMinorsUnits, PieceUnits(White));
    EXPECT_EQ(1, Pos.Board[WhitePawnCount]);

    const struct {
        const char* what;
        void (*step)(PositionBlock&);
    } steps[] = {
        {"move the rook", [](PositionBlock& x) { MovePiece(x, SqH1, 0x17); }},
        {"move the king", [](PositionBlock& x) { MovePiece(x, SqE1, SqD1); }},
        {"the pawn takes the bishop",
         [](PositionBlock& x) {
             RemovePiece(x, SqF8);
             MovePiece(x, 0x66, SqF8);
         }},
        {"it becomes a knight", [](PositionBlock& x) { PromotePiece(x, SqF8, Knight); }},
        {"the knight is taken", [](PositionBlock& x) { RemovePiece(x, SqF8); }},
    };
    for (const auto& s : steps) {
        s.step(b);
        // The king has left e1: its flag must say so for the position to be sound.
        b.Board[WhiteKingMoved] = b.PieceList[KingNumber + 16].Square != SqE1;
        EXPECT_TRUE(SaneAsPosition(b)) << s.what;
    }
    EXPECT_EQ(TwoMinorsUnits, PieceUnits(White));  // the rook alone
    EXPECT_EQ(NoPieceUnits, PieceUnits(Black));
    EXPECT_EQ(0, Pos.Board[WhitePawnCount] + Pos.Board[WhiteKnightCount]);
    EXPECT_EQ(0, Pos.Board[BlackBishopCount]);
    // A captured piece keeps its kind, off the board.
    EXPECT_EQ(Knight, Piece(FirstPawnNumber + 6).Kind);
    EXPECT_EQ(NoSquare, PieceSquare(FirstPawnNumber + 6));
}

}  // namespace
