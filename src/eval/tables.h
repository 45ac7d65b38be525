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
constexpr uint8_t ZoneRaysDiagonal = 1;
constexpr uint8_t ZoneRaysOrthogonal = 2;
struct TGeometry {
    // 7 - file distance - rank distance, for every pair of indexes 0..127 (symmetric).
    int32_t Closeness[128][128];
    // [k][t] = 1 when t is a neighbour of k or one of the three squares two ranks above
    // (KingZoneAbove) or below (KingZoneBelow) k. King first: the squares a term tests
    // around one king lie in 128 bytes, not 128 bytes apart.
    uint8_t KingZoneAbove[128][128];
    uint8_t KingZoneBelow[128][128];
    // [k][s]: which ray families from s could reach the zone of k on an empty board
    // (ZoneRaysDiagonal, ZoneRaysOrthogonal). A zone test whose rays cannot reach the zone
    // is false whatever stands on the board, and is skipped.
    uint8_t ZoneRaysAbove[128][128];
    uint8_t ZoneRaysBelow[128][128];
    // The zones' on-board squares as square sets (bitboard.h), by king square.
    uint64_t KingZoneAboveSet[128];
    uint64_t KingZoneBelowSet[128];
};
extern const TGeometry Geometry;
