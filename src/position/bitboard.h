// bitboard.h: sets of the 64 board squares as bits (a1 = bit 0, b1 = bit 1, ... h8 = bit
// 63), kept beside the 0x88 board so that the hot paths can ask "is anything on this ray"
// or "how many of these squares" without walking square by square.
#pragma once

#include <cstdint>

#include "position/board.h"

using Bitboard = uint64_t;

// The bit of a 0x88 square. An off-board square has no bit of its own; the mask keeps
// the shift defined for any value a caller may pass.
constexpr int BitIndex(int square) { return ((square + (square & 7)) >> 1) & 63; }
constexpr int SquareOfBit(int bit) { return bit + (bit & ~7); }
constexpr Bitboard SquareBit(int square) { return Bitboard{1} << BitIndex(square); }

inline int LowestBit(Bitboard b) { return __builtin_ctzll(b); }
inline int HighestBit(Bitboard b) { return 63 - __builtin_clzll(b); }

// The number of bits, without relying on a popcount instruction that older processors the
// release must run on lack.
constexpr int CountBits(Bitboard b) {
    b = b - ((b >> 1) & 0x5555555555555555ULL);
    b = (b & 0x3333333333333333ULL) + ((b >> 2) & 0x3333333333333333ULL);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((b * 0x0101010101010101ULL) >> 56);
}

// The eight ray directions: RookDirections, then BishopDirections. A step that raises the
// 0x88 square raises the bit index too, so the nearest square on an upward ray is its
// lowest bit and on a downward ray its highest.
constexpr int RayDirections[8] = {16, -16, 1, -1, 17, 15, -15, -17};
static_assert(RayDirections[0] == RookDirections[0] && RayDirections[1] == RookDirections[1] &&
              RayDirections[2] == RookDirections[2] && RayDirections[3] == RookDirections[3]);
static_assert(RayDirections[4] == BishopDirections[0] && RayDirections[5] == BishopDirections[1] &&
              RayDirections[6] == BishopDirections[2] && RayDirections[7] == BishopDirections[3]);

struct BitboardTables {
    Bitboard Rays[128][8];      // [0x88 square][ray]: the squares beyond it, to the edge
    uint8_t RayLength[128][8];  // the number of those squares
    Bitboard KnightReach[128];
    Bitboard KingReach[128];
    Bitboard LineReach[128][2];  // [square][0]: the four lines (rays 0-3), [1]: the diagonals
};

constexpr BitboardTables MakeBitboardTables() {
    BitboardTables t{};
    for (int s = 0; s < 128; ++s) {
        if (s & OffBoard) continue;
        for (int i = 0; i < 8; ++i)
            for (int to = s + RayDirections[i]; to >= 0 && !(to & OffBoard); to += RayDirections[i])
                t.Rays[s][i] |= SquareBit(to);
        for (int i = 0; i < 8; ++i) {
            t.RayLength[s][i] = static_cast<uint8_t>(CountBits(t.Rays[s][i]));
            t.LineReach[s][i / 4] |= t.Rays[s][i];
        }
        for (int i = 0; i < 8; ++i) {
            if (const int to = s + KnightOffsets[i]; to >= 0 && !(to & OffBoard))
                t.KnightReach[s] |= SquareBit(to);
            if (const int to = s + KingOffsets[i]; to >= 0 && !(to & OffBoard))
                t.KingReach[s] |= SquareBit(to);
        }
    }
    return t;
}
inline constexpr BitboardTables Bitboards = MakeBitboardTables();

// The nearest occupied square on the ray from `square` in direction RayDirections[ray], as
// a bit index, or -1 when the ray runs to the edge empty.
template <int Ray>
inline int NearestOnRay(int square, Bitboard occupied) {
    const Bitboard blockers = Bitboards.Rays[square][Ray] & occupied;
    if (!blockers) return -1;
    return RayDirections[Ray] > 0 ? LowestBit(blockers) : HighestBit(blockers);
}

// The empty squares from `square` in direction RayDirections[ray] up to the first occupied
// square or the edge: the ray's length, or the file (rank, for the vertical rays) distance
// to that square less one.
template <int Ray>
inline int EmptyOnRay(int square, Bitboard occupied) {
    const int nearest = NearestOnRay<Ray>(square, occupied);
    if (nearest < 0) return Bitboards.RayLength[square][Ray];
    const int apart = Ray < 2 ? (nearest >> 3) - (square >> 4) : (nearest & 7) - (square & 7);
    return (apart < 0 ? -apart : apart) - 1;
}

inline Bitboard AllPieces() { return Pos.Occupied[White] | Pos.Occupied[Black]; }

// Squares attacked by the pawns of a set: White's capture upwards, Black's downwards.
constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileH = FileA << 7;
inline Bitboard PawnAttackSet(int colour, Bitboard pawns) {
    if (colour == White) return ((pawns & ~FileA) << 7) | ((pawns & ~FileH) << 9);
    return ((pawns & ~FileA) >> 9) | ((pawns & ~FileH) >> 7);
}
