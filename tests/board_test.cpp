#include "position/board.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/setup.h"

TEST(Board, InitialPositionBlock) {
    InitTables();
    SetInitialPosition();
    EXPECT_EQ(0, std::memcmp(&PositionHistory[0], &Pos, sizeof Pos));
    EXPECT_EQ(-5, Pos.Board[WhitePieceUnits]);
    EXPECT_EQ(-5, Pos.Board[BlackPieceUnits]);
    for (int cell = WhiteKingMoved; cell <= BlackRookA8Moved; ++cell) EXPECT_EQ(0, Pos.Board[cell]);
    EXPECT_EQ(5, Pos.Board[SqC1]);
    EXPECT_EQ(-6, Pos.Board[SqC8]);
    EXPECT_EQ(-1, Piece(0).Colour);
    EXPECT_EQ(NoSquare, Pos.EpSquare);
    EXPECT_EQ(0, GamePly);
    EXPECT_TRUE(PositionIsSane());
}

TEST(Board, SideSignFindsTheKingToMove) {
    InitTables();
    SetInitialPosition();
    ToggleSide();
    EXPECT_EQ(-1, SideSign());
    EXPECT_EQ(SqE8, PieceSquare(SideSign()));
}
