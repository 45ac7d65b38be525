#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "position/bitboard.h"

namespace {

// The empty squares from `square` along `direction`, walked square by square.
int WalkEmpty(int square, int direction, Bitboard occupied) {
    int count = 0;
    for (int to = square + direction; to >= 0 && !(to & OffBoard); to += direction) {
        if (occupied & SquareBit(to)) break;
        ++count;
    }
    return count;
}

template <int Ray>
void ExpectRayMatchesWalk(Bitboard occupied) {
    for (int square = 0; square < 128; ++square) {
        if (square & OffBoard) continue;
        ASSERT_EQ(WalkEmpty(square, RayDirections[Ray], occupied),
                  EmptyOnRay<Ray>(square, occupied))
            << "ray " << Ray << ", square " << square << ", occupied " << std::hex << occupied;
    }
}

// Every square and ray, on the empty and the full board, the squares of a position, and
// random sets from sparse to dense: the counts of the line look-ups are those of a walk.
TEST(Bitboard, EmptyOnRayCountsAsAWalkDoes) {
    std::vector<Bitboard> sets = {0, ~Bitboard{0}, 0xFFFF00000000FFFFULL, 0x8100000000000081ULL};
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200; ++i) {
        const Bitboard a = next(), b = next(), c = next();
        sets.push_back(a & b & c);  // sparse
        sets.push_back(a);          // half full
        sets.push_back(a | b);      // dense
    }
    for (const Bitboard occupied : sets) {
        ExpectRayMatchesWalk<0>(occupied);
        ExpectRayMatchesWalk<1>(occupied);
        ExpectRayMatchesWalk<2>(occupied);
        ExpectRayMatchesWalk<3>(occupied);
        ExpectRayMatchesWalk<4>(occupied);
        ExpectRayMatchesWalk<5>(occupied);
        ExpectRayMatchesWalk<6>(occupied);
        ExpectRayMatchesWalk<7>(occupied);
    }
}

}  // namespace
