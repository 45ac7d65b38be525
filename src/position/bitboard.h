// bitboard.h: sets of the 64 board squares as bits (a1 = bit 0, b1 = bit 1, ... h8 = bit
// 63), kept beside the 0x88 board so that the hot paths can ask "is anything on this ray"
// or "how many of these squares" without walking square by square.
#pragma once

#include <cstdint>

#include "position/board.h"

using Bitboard = uint64_t;

// The bit of a 0x88 square: 8 * rank + file, the square 16 * rank + file with its rank
// halved. An off-board square has no bit of its own; the mask keeps the shift defined for
// any value a caller may pass.
constexpr int BitIndex(int square) { return ((square + (square & 7)) >> 1) & 63; }
// The 0x88 square of a bit index 0..63, the inverse of BitIndex: the rank bits doubled.
constexpr int SquareOfBit(int bit) { return bit + (bit & ~7); }
constexpr Bitboard SquareBit(int square) { return Bitboard{1} << BitIndex(square); }

// The a- and h-files. As a multiplier FileA lays the eight ranks of a set over one another
// in the top byte.
constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileH = FileA << 7;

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
// lowest bit and on a downward ray its highest. "Up" is towards rank 8, "right" towards the
// h-file.
constexpr int RayUp = 0, RayDown = 1, RayRight = 2, RayLeft = 3;
constexpr int RayUpRight = 4, RayUpLeft = 5, RayDownRight = 6, RayDownLeft = 7;
constexpr int RayDirections[8] = {16, -16, 1, -1, 17, 15, -15, -17};
constexpr bool IsLineRay(int ray) { return ray < RayUpRight; }  // a rook's, not a bishop's
static_assert(RayDirections[0] == RookDirections[0] && RayDirections[1] == RookDirections[1] &&
              RayDirections[2] == RookDirections[2] && RayDirections[3] == RookDirections[3]);
static_assert(RayDirections[4] == BishopDirections[0] && RayDirections[5] == BishopDirections[1] &&
              RayDirections[6] == BishopDirections[2] && RayDirections[7] == BishopDirections[3]);

struct BitboardTables {
    Bitboard Rays[128][8];  // [0x88 square][ray]: the squares beyond it, to the edge
    Bitboard KnightReach[128];
    Bitboard KingReach[128];
    Bitboard LineReach[128][2];  // [square][ReachLines]: rays Up to Left, [ReachDiagonals]
};
constexpr int ReachLines = 0, ReachDiagonals = 1;  // the index of LineReach

constexpr BitboardTables MakeBitboardTables() {
    BitboardTables t{};
    for (int s = 0; s < 128; ++s) {
        if (s & OffBoard) continue;
        for (int i = 0; i < 8; ++i)
            for (int to = s + RayDirections[i]; to >= 0 && !(to & OffBoard); to += RayDirections[i])
                t.Rays[s][i] |= SquareBit(to);
        for (int i = 0; i < 8; ++i)
            t.LineReach[s][IsLineRay(i) ? ReachLines : ReachDiagonals] |= t.Rays[s][i];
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
inline int NearestOnRay(int square, int ray, Bitboard occupied) {
    const Bitboard blockers = Bitboards.Rays[square][ray] & occupied;
    if (!blockers) return -1;
    return RayDirections[ray] > 0 ? LowestBit(blockers) : HighestBit(blockers);
}
// The same for a ray known when compiling.
template <int Ray>
inline int NearestOnRay(int square, Bitboard occupied) {
    return NearestOnRay(square, Ray, occupied);
}

// The empty squares from position p (0-7) of a line of eight squares towards the lower
// ([0]) and the higher ([1]) positions, up to the first occupied one or the end, for each
// occupancy of the line as a byte.
struct LineTables {
    uint8_t Free[8][256][2];
    // [0x88 square][0]: the files the diagonal through the square (rays UpRight and
    // DownLeft) does not reach, as a byte; [1]: the same for the other diagonal (UpLeft and
    // DownRight).
    uint8_t OffDiagonal[128][2];
};
constexpr LineTables MakeLineTables() {
    LineTables t{};
    for (int s = 0; s < 128; ++s) {
        if (s & OffBoard) continue;
        const Bitboard diagonals[2] = {
            Bitboards.Rays[s][RayUpRight] | Bitboards.Rays[s][RayDownLeft],
            Bitboards.Rays[s][RayUpLeft] | Bitboards.Rays[s][RayDownRight]};
        for (int d = 0; d < 2; ++d) {
            const int files = static_cast<int>((diagonals[d] * FileA) >> 56) | 1 << (s & 7);
            t.OffDiagonal[s][d] = static_cast<uint8_t>(~files & 255);
        }
    }
    for (int p = 0; p < 8; ++p)
        for (int bits = 0; bits < 256; ++bits) {
            int lower = 0, higher = 0;
            for (int q = p - 1; q >= 0 && !(bits >> q & 1); --q) ++lower;
            for (int q = p + 1; q < 8 && !(bits >> q & 1); ++q) ++higher;
            t.Free[p][bits][0] = static_cast<uint8_t>(lower);
            t.Free[p][bits][1] = static_cast<uint8_t>(higher);
        }
    return t;
}
inline constexpr LineTables Lines = MakeLineTables();

// The empty squares from `square` in direction RayDirections[ray] up to the first occupied
// square or the edge. The pieces on the ray's line (rank, file or diagonal) are gathered into
// one byte by a multiplication; no two partial products meet, so there are no carries: a
// rank or a diagonal holds one square of each file at most, and a file, moved to the a-file,
// meets a multiplier with one bit for each rank. The count is then a look-up, without a
// branch on where the first piece stands.
template <int Ray>
inline int EmptyOnRay(int square, Bitboard occupied) {
    // The line's two rays: up and down, right and left, up-right and down-left, up-left and
    // down-right.
    constexpr bool risingDiagonal = Ray == RayUpRight || Ray == RayDownLeft;
    constexpr int first = Ray <= RayDown   ? RayUp
                          : Ray <= RayLeft ? RayRight
                          : risingDiagonal ? RayUpRight
                                           : RayUpLeft;
    constexpr int second = Ray <= RayDown   ? RayDown
                           : Ray <= RayLeft ? RayLeft
                           : risingDiagonal ? RayDownLeft
                                            : RayDownRight;
    const Bitboard line =
        occupied & (Bitboards.Rays[square][first] | Bitboards.Rays[square][second]);
    if constexpr (Ray <= RayDown) {
        // A file: moved to the a-file, then rank r to bit 7 - r of the top byte.
        constexpr Bitboard fileToByte = 0x8040201008040201ULL;
        const int bits = static_cast<int>(((line >> (square & 7)) * fileToByte) >> 56);
        return Lines.Free[7 - (square >> 4)][bits][Ray == RayDown];
    } else {
        // A rank or a diagonal: each square to the bit of its file in the top byte. The files
        // a diagonal does not reach count as occupied, so that its count ends where it does.
        int bits = static_cast<int>((line * FileA) >> 56);
        if constexpr (!IsLineRay(Ray)) bits |= Lines.OffDiagonal[square][risingDiagonal ? 0 : 1];
        // Towards the h-file the positions on the byte rise ([1]), towards the a-file they fall.
        constexpr bool towardsH = Ray == RayRight || Ray == RayUpRight || Ray == RayDownRight;
        return Lines.Free[square & 7][bits][towardsH];
    }
}

inline Bitboard AllPieces() { return Pos.Occupied[White] | Pos.Occupied[Black]; }

// Squares attacked by the pawns of a set: White's capture upwards, Black's downwards.
inline Bitboard PawnAttackSet(int colour, Bitboard pawns) {
    if (colour == White) return ((pawns & ~FileA) << 7) | ((pawns & ~FileH) << 9);
    return ((pawns & ~FileA) >> 9) | ((pawns & ~FileH) >> 7);
}
