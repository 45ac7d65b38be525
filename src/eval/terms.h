// terms.h: the evaluation terms behind Evaluate, shared by the driver, the eval tool and
// the tests. Every term is written for White; `colour` selects the mirrored Black form.
// Values are 64-bit so that no configured setting can overflow a sum.
#pragma once

#include <algorithm>
#include <cstdint>

#include "eval/eval.h"
#include "eval/tables.h"
#include "position/attacks.h"
#include "position/bitboard.h"

// Named squares of the fixed patterns.
namespace EvalSquares {
enum : int {
    A1 = 0,
    B1,
    C1,
    D1,
    E1,
    F1,
    G1,
    H1,
    A2 = 16,
    B2,
    C2,
    D2,
    E2,
    F2,
    G2,
    H2,
    A3 = 32,
    B3,
    C3,
    D3,
    E3,
    F3,
    G3,
    H3,
    A4 = 48,
    B4,
    C4,
    D4,
    E4,
    F4,
    G4,
    H4,
    A5 = 64,
    B5,
    C5,
    D5,
    E5,
    F5,
    G5,
    H5,
    A6 = 80,
    B6,
    C6,
    D6,
    E6,
    F6,
    G6,
    H6,
    A7 = 96,
    B7,
    C7,
    D7,
    E7,
    F7,
    G7,
    H7,
    A8 = 112,
    B8,
    C8,
    D8,
    E8,
    F8,
    G8,
    H8,
};
}  // namespace EvalSquares

// value * percentage / 100, truncating towards zero. Values beyond 32 bits only come from
// absurd settings; they are capped first so that the product cannot overflow.
inline int64_t ScaleByPct(int64_t value, int32_t pct) {
    value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
    return value * pct / 100;
}

inline bool PieceOnBoard(int number) { return Piece(number).Square != NoSquare; }
// A pawn of the colour stands on the square; false for a square off the board.
inline bool PawnOn(int colour, int square) {
    return OnBoard(square) && (Pos.Pawns[colour] >> BitIndex(square) & 1);
}
// The colour's pawns on a file (0-7), from the pawn set: the one source of pawns per file.
inline bool NoPawnOnFile(int colour, int file) { return !(Pos.Pawns[colour] & FileA << file); }
inline int PawnCountOnFile(int colour, int file) {
    return CountBits(Pos.Pawns[colour] & FileA << file);
}
// All of the colour's pawns stand on `file`; a side without pawns passes as well.
inline bool PawnsOnlyOnFile(int colour, int file) {
    return !(Pos.Pawns[colour] & ~(FileA << file));
}
inline int FileDistance(int a, int b) {
    const int d = FileOf(a) - FileOf(b);
    return d < 0 ? -d : d;
}
inline bool FilesNear(int a, int b) { return FileDistance(a, b) <= 1; }
inline bool RanksNear(int a, int b) {
    const int d = RankOf(a) - RankOf(b);
    return d >= -1 && d <= 1;
}
inline bool IsCentreFile(int square) { return FileOf(square) == 3 || FileOf(square) == 4; }
// The square as White sees it: itself for White, the mirrored square for Black. Patterns
// written on White's squares read Black's pieces through it.
inline int AsWhite(int colour, int square) { return colour ? square : MirrorSquare(square); }
inline int EnemyKingSquare(int colour) { return colour ? BlackKingSquare() : WhiteKingSquare(); }

// Driver.
void ComputePawnAttackSets();  // fills TEval::PawnAttacks
void ClearAccumulators();
int64_t MaterialAdjustments();
int64_t ScaleAttack(int64_t sum, int32_t attackers);

// Pawn structure (cached).
int64_t EvaluatePawns(bool useCache = true);
int64_t PawnTerms(int square, int colour);
int64_t PassedPawnValue(int square, int colour);
int64_t WeakPawnValue(int square, int colour);
int64_t PawnMaterial(int square);
bool IsPassed(int square, int colour);
bool IsIsolated(int square, int colour);
bool LacksPawnSupport(int square, int colour);
int64_t KingShelter(int colour);

// Piece terms; each adds its mobility and zone hits to the side's accumulators.
int64_t PawnPatterns(int square, int colour);
int64_t AllPawnPatterns(int colour);  // PawnPatterns of every pawn of the colour
int64_t KnightTerms(int square, int colour);
int64_t BishopTerms(int square, int colour);
int64_t RookTerms(int square, int colour);
int64_t QueenTerms(int square, int colour);
// A slider's mobility from its free squares (the empty squares on its rays up to the first
// piece or the edge).
int64_t SliderMobility(int32_t freeSquares);
bool KnightActivity(int square, int colour);

// King attack.
bool BishopZoneTest(int square, int colour);
bool RookZoneTest(int square, int colour);
bool QueenZoneTest(int square, int colour);
int64_t AttackPatterns();

// Endings.
int64_t WhiteKingEndingTerms(int64_t s);
int64_t BlackKingEndingTerms(int64_t s);
int64_t ScaleEnding(int64_t s);
int ClassifyEnding();
bool OppositeBishops();
bool PawnsOnFilesAtoD();
bool PawnsOnFilesEtoH();
bool WhitePawnBelow(int king);
bool BlackPawnAbove(int king);
bool WhiteRookEndingFortress();
bool BlackRookEndingFortress();
bool WrongBishopBlockade(int64_t s);
bool DrawishEnding(int64_t s);
