// tables.cpp: the square tables, their Black copies and the geometry tables.
#include "eval/tables.h"

#include <cstdlib>

#include "eval/eval.h"
#include "position/attacks.h"
#include "position/bitboard.h"

namespace {

// Grids are written as seen from White: rank 8 on the first line, files a to h.
constexpr SquareTable FromGrid(const std::array<int32_t, 64>& grid) {
    SquareTable t{};
    for (int rank = 0; rank < 8; ++rank)
        for (int file = 0; file < 8; ++file) t[16 * rank + file] = grid[(7 - rank) * 8 + file];
    return t;
}

// A value per file, the same on every rank from `firstRank` to `lastRank`.
constexpr SquareTable ByFile(const std::array<int32_t, 8>& files, int firstRank, int lastRank) {
    SquareTable t{};
    for (int rank = firstRank; rank <= lastRank; ++rank)
        for (int file = 0; file < 8; ++file) t[16 * rank + file] = files[file];
    return t;
}

void Mirror(const SquareTable& white, SquareTable& black) {
    black.fill(0);
    for (int s = 0; s < 128; ++s)
        if (!(s & OffBoard)) black[MirrorSquare(s)] = white[s];
}

}  // namespace

// clang-format off
const SquareTable PawnTable = FromGrid({
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,  20,  20,   0,   0,   0,
      0,   0,  10,  20,  20,  10,   0,   0,
      0,   0,   5,  10,  10,   5,   0,   0,
      0,   0,   0, -10, -10,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0});

const SquareTable WeakPawnTable = ByFile({0, -2, -4, -6, -6, -4, -2, 0}, 1, 6);

const SquareTable PassedPawnTable = FromGrid({
      0,   0,   0,   0,   0,   0,   0,   0,
    100, 120, 120, 120, 120, 120, 120, 100,
     70,  80,  80,  80,  80,  80,  80,  70,
     40,  40,  40,  40,  40,  40,  40,  40,
     20,  20,  20,  20,  20,  20,  20,  20,
     10,  10,  10,  10,  10,  10,  10,  10,
     10,  10,  10,  10,  10,  10,  10,  10,
      0,   0,   0,   0,   0,   0,   0,   0});

const SquareTable KnightTable = FromGrid({
    -10,  -5,  -5,  -5,  -5,  -5,  -5, -10,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,  10,  10,  10,  10,   0,  -5,
     -5,   0,  10,  15,  15,  10,   0,  -5,
     -5,   0,  10,  15,  15,  10,   0,  -5,
     -5,   0,  10,  10,  10,  10,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
    -10, -20, -10,  -5,  -5,  -5, -20, -10});

const SquareTable BishopTable = FromGrid({
    -10,  -5,  -5,  -5,  -5,  -5,  -5, -10,
     -5,   0,   0,   0,   0,   0,   0,  -5,
     -5,   0,  10,  10,  10,  10,   0,  -5,
     -5,   0,  10,  15,  15,  10,   0,  -5,
     -5,   0,  10,  15,  15,  10,   0,  -5,
     -5,   0,  10,  10,  10,  10,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
    -10,  -5, -15,  -5,  -5, -15,  -5, -10});

const SquareTable RookTable = FromGrid({
     10,  10,  10,  10,  10,  10,  10,  10,
     20,  20,  20,  20,  20,  20,  20,  20,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   3,   6,   6,   3,   0,   0});

const SquareTable QueenTable = ByFile({-5, -5, -5, -5, -5, -5, -5, -5}, 0, 0);

const SquareTable KingMiddleTable = FromGrid({
    -95, -95, -95, -95, -95, -95, -95, -95,
    -85, -85, -85, -85, -85, -85, -85, -85,
    -65, -65, -65, -65, -65, -65, -65, -65,
    -45, -45, -45, -45, -45, -45, -45, -45,
    -35, -35, -35, -35, -35, -35, -35, -35,
    -25, -25, -25, -25, -25, -25, -25, -25,
      5,   5,  -5, -10, -10,  -5,   5,   5,
     10,  15,  10, -10, -10,  -5,  15,  10});

const SquareTable KingEndTable = FromGrid({
     -5,   0,   2,   4,   4,   2,   0,  -5,
      0,   3,   6,   8,   8,   6,   3,   0,
      2,   5,  10,  15,  15,  10,   5,   2,
      4,   8,  15,  25,  25,  15,   8,   4,
      4,   8,  15,  25,  25,  15,   8,   4,
      2,   5,  10,  15,  15,  10,   5,   2,
      0,   3,   6,   8,   8,   6,   3,   0,
     -5,   0,   2,   4,   4,   2,   0,  -5});

const SquareTable KnightOutpostTable = FromGrid({
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   6,   8,   8,   6,   0,   0,
      0,   0,   4,   6,   6,   4,   0,   0,
      0,   0,   2,   2,   2,   2,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0});

const SquareTable RookOutpostTable = FromGrid({
      0,   0,   0,   0,   0,   0,   0,   0,
      8,   8,   8,   8,   8,   8,   8,   8,
      6,   6,   4,   2,   2,   4,   6,   6,
      2,   2,   0,   0,   0,   0,   2,   2,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0});
// clang-format on

const SquareTable KingNoKingsidePawnsTable = ByFile({0, 0, 0, 0, 0, -10, -20, -30}, 0, 7);
const SquareTable KingNoQueensidePawnsTable = ByFile({-30, -20, -10, 0, 0, 0, 0, 0}, 0, 7);

SquareTable BlackPawnTable, BlackWeakPawnTable, BlackPassedPawnTable, BlackKnightTable,
    BlackBishopTable, BlackRookTable, BlackQueenTable, BlackKingMiddleTable,
    BlackKnightOutpostTable, BlackRookOutpostTable;

void BuildBlackTables() {
    Mirror(PawnTable, BlackPawnTable);
    Mirror(WeakPawnTable, BlackWeakPawnTable);
    Mirror(PassedPawnTable, BlackPassedPawnTable);
    Mirror(KnightTable, BlackKnightTable);
    Mirror(BishopTable, BlackBishopTable);
    Mirror(RookTable, BlackRookTable);
    Mirror(QueenTable, BlackQueenTable);
    Mirror(KingMiddleTable, BlackKingMiddleTable);
    Mirror(KnightOutpostTable, BlackKnightOutpostTable);
    Mirror(RookOutpostTable, BlackRookOutpostTable);
}

namespace {

TGeometry MakeGeometry() {
    TGeometry g{};
    for (int a = 0; a < 128; ++a)
        for (int b = 0; b < 128; ++b) {
            g.Closeness[a][b] = 7 - std::abs(a % 16 - b % 16) - std::abs(a / 16 - b / 16);
            if (!OnBoard(a)) continue;
            const int d = a - b;  // a is the zone square, b the king
            const bool neighbour = d == 1 || d == -1 || d == 15 || d == -15 || d == 16 ||
                                   d == -16 || d == 17 || d == -17;
            if (neighbour || d == 31 || d == 32 || d == 33) g.KingZoneAbove[b] |= SquareBit(a);
            if (neighbour || d == -31 || d == -32 || d == -33) g.KingZoneBelow[b] |= SquareBit(a);
        }
    return g;
}

}  // namespace

// Filled once before main: more steps than some compilers will evaluate as a constant.
const TGeometry Geometry = MakeGeometry();
