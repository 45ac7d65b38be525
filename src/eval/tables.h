// tables.h: the evaluation's square tables, White's as constants and Black's as mirrored
// copies, indexed by 0x88 square (off-board entries 0).
#pragma once

#include <array>
#include <cstdint>

using SquareTable = std::array<int32_t, 128>;

// The square with the same file on the mirrored rank (a1 <-> a8).
constexpr int MirrorSquare(int square) { return square ^ 0x70; }
// 1 on a light square (file + rank odd), 0 on a dark one; read by both colours.
constexpr int SquareColour(int square) { return ((square >> 4) + (square & 7)) & 1; }

// White's tables; each has a Black copy below.
extern const SquareTable PawnTable, WeakPawnTable, PassedPawnTable, KnightTable, BishopTable,
    RookTable, QueenTable, KingMiddleTable, KnightOutpostTable, RookOutpostTable;
// Black's copies: copy[MirrorSquare(s)] = table[s], built by BuildBlackTables.
extern SquareTable BlackPawnTable, BlackWeakPawnTable, BlackPassedPawnTable, BlackKnightTable,
    BlackBishopTable, BlackRookTable, BlackQueenTable, BlackKingMiddleTable,
    BlackKnightOutpostTable, BlackRookOutpostTable;

// Read by both colours at the king's own square.
extern const SquareTable KingEndTable, KingNoKingsidePawnsTable, KingNoQueensidePawnsTable;

// The table of `colour`: White's constant or its Black copy.
inline int32_t TableAt(const SquareTable& white, const SquareTable& black, int colour, int square) {
    return colour ? white[square] : black[square];
}

// Board geometry, the same for every evaluation: filled once before main.
struct TGeometry {
    // 7 - file distance - rank distance, for every pair of indexes 0..127 (symmetric).
    int32_t Closeness[128][128];
    // [k]: the square set (bitboard.h) of the on-board neighbours of k and the three squares
    // two ranks above (KingZoneAbove) or below (KingZoneBelow) k.
    uint64_t KingZoneAbove[128];
    uint64_t KingZoneBelow[128];
};
extern const TGeometry Geometry;
