/*
 * Checks the set-up of the initial position against a block filled in by hand, and the link
 * between the side to move and its king's number. Both tests work on the global Pos and call
 * InitTables before they touch it. The hand-built block is returned as a copy, so it stays fixed
 * while SetInitialPosition rewrites Pos for the comparison.
 */
#include "position/board.h"

#include <gtest/gtest.h>

#include <cstring>

#include "host/setup.h"
#include "position/keys.h"

namespace {

// The initial position laid out cell by cell, without the placement functions or the FEN
// reader, the way the board was first set up: the reference for its bytes, numbering
// included.
PositionBlock HandBuiltInitialBlock() {
    Pos = PositionBlock{};
    ResetPieceList();
    Pos.SideToMove = White;
    Pos.EpSquare = NoSquare;
    // Keeps the two views in step: the board cell holds the piece's number, and the piece's entry
    // holds its kind and square. Black's numbers are negative.
    const auto put = [](int number, int kind, int square) {
        Pos.Board[square] = static_cast<int8_t>(number);
        Piece(number).Kind = static_cast<int8_t>(kind);
        Piece(number).Square = static_cast<int8_t>(square);
    };
    // clang-format off
    const struct { int number, kind, square; } pieces[] = {
        {1, King, 0x04},   {-1, King, 0x74},   {2, Queen, 0x03},  {-2, Queen, 0x73},
        {3, Rook, 0x00},   {-3, Rook, 0x70},   {4, Rook, 0x07},   {-4, Rook, 0x77},
        {5, Bishop, 0x02}, {-5, Bishop, 0x75}, {6, Bishop, 0x05}, {-6, Bishop, 0x72},
        {7, Knight, 0x01}, {-7, Knight, 0x71}, {8, Knight, 0x06}, {-8, Knight, 0x76},
    };
    // clang-format on
    for (const auto& p : pieces) put(p.number, p.kind, p.square);
    // Pawns take 9 to 16 and -9 to -16 from the a-file on: file 4 puts 13 on 0x14 (e2) and -13 on
    // 0x64 (e7).
    for (int file = 0; file < 8; ++file) {
        put(9 + file, Pawn, 0x10 + file);
        put(-9 - file, Pawn, 0x60 + file);
    }
    Pos.Board[WhitePawnCount] = Pos.Board[BlackPawnCount] = 8;
    Pos.Board[WhiteKnightCount] = Pos.Board[BlackKnightCount] = 2;
    Pos.Board[WhiteBishopCount] = Pos.Board[BlackBishopCount] = 2;
    Pos.Board[WhiteRookCount] = Pos.Board[BlackRookCount] = 2;
    Pos.Board[WhiteQueenCount] = Pos.Board[BlackQueenCount] = 1;
    Pos.Board[WhitePieceUnits] = Pos.Board[BlackPieceUnits] = -5;
    // These two calls come last, when the pieces, counts and side to move are all in place.
    RefreshKeys();
    ComputeSquareSets(Pos);
    return Pos;
}

}  // namespace

TEST(Board, InitialPositionBlock) {
    InitTables();
    const PositionBlock expected = HandBuiltInitialBlock();
    Pos.Board[0x34] = 1;  // a stray piece on e4 that the set-up must clear
    SetInitialPosition();
    // Compares whole blocks, so a difference fails even in a field that no check below names.
    EXPECT_EQ(0, std::memcmp(&expected, &Pos, sizeof Pos));
    EXPECT_EQ(0, std::memcmp(&PositionHistory[0], &Pos, sizeof Pos));
    EXPECT_EQ(-5, Pos.Board[WhitePieceUnits]);
    EXPECT_EQ(-5, Pos.Board[BlackPieceUnits]);
    // Relies on the moved flags being consecutive cells, from the White king's to the a8 rook's.
    for (int cell = WhiteKingMoved; cell <= BlackRookA8Moved; ++cell) EXPECT_EQ(0, Pos.Board[cell]);
    EXPECT_EQ(5, Pos.Board[SqC1]);
    // Black's numbers do not mirror White's by file: bishop 5 stands on c1, but -5 is on f8 and -6
    // on c8.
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
    // Kings are numbered 1 and -1, so the side's sign doubles as its king's number.
    EXPECT_EQ(SqE8, PieceSquare(SideSign()));
}
