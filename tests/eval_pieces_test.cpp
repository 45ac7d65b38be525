// Piece terms: value, placement, mobility, traps, pins, files, outposts and pawn patterns,
// with the places where Black's form is not the mirror of White's.
#include "eval_fixture.h"

namespace {

using Term = int64_t (*)(int, int);

struct PieceCase {
    const char* fen;
    Term term;
    const char* square;
    int colour;
    int64_t value, mobility;
};

void Check(const PieceCase& c) {
    EvalPosition(c.fen);
    EXPECT_EQ(c.value, c.term(Sq(c.square), c.colour)) << c.fen;
    EXPECT_EQ(c.mobility, c.colour ? Eval->WhiteMobility : Eval->BlackMobility) << c.fen;
}

}  // namespace

TEST(EvalPieces, KnightsAndBishops) {
    const PieceCase cases[] = {
        // Thirteen free squares count 13.
        {"4k3/8/8/8/3B4/8/8/4K3 w - - 0 1", BishopTerms, "d4", White, 340, 13},
        // Three free squares score MOB_TWO (0), two score 2.
        {"4k3/8/8/4P3/8/8/8/B3K3 w - - 0 1", BishopTerms, "a1", White, 315, 0},
        {"4k3/8/8/8/3P4/8/8/B3K3 w - - 0 1", BishopTerms, "a1", White, 315, 2},
        // Trapped on a7 by b6 and c7; one free square (b8).
        {"4k3/B1p5/1p6/8/8/8/8/4K3 w - - 0 1", BishopTerms, "a7", White, 170, -2},
        {"4k3/8/8/8/8/1P6/b1P5/4K3 b - - 0 1", BishopTerms, "a2", Black, 170, -2},
        // Pins the f6 knight against the queen behind an empty e7; for Black on g4.
        {"3qk3/8/5n2/6B1/8/8/8/4K3 w - - 0 1", BishopTerms, "g5", White, 335, 6},
        {"4k3/8/8/8/6b1/5N2/8/3QK3 b - - 0 1", BishopTerms, "g4", Black, 335, 6},
        // At home beside the castled king: the table's -15 becomes +5.
        {"4k3/8/8/8/8/8/8/1KB5 w - - 0 1", BishopTerms, "c1", White, 330, 7},
        // A knight hemmed in by its own pawns; with one safe square.
        {"4k3/8/8/8/8/1P6/2P5/N3K3 w - - 0 1", KnightTerms, "a1", White, 315, -6},
        {"4k3/8/8/8/8/1P6/8/N3K3 w - - 0 1", KnightTerms, "a1", White, 315, -1},
        // An enemy piece is a safe target only when no enemy pawn guards it.
        {"4k3/8/8/8/2p5/1n6/2P5/N3K3 w - - 0 1", KnightTerms, "a1", White, 315, -6},
        {"4k3/8/8/8/8/1n6/2P5/N3K3 w - - 0 1", KnightTerms, "a1", White, 315, -1},
        // Caught in the corner by the c7 pawn (b6 is guarded, c7 itself is safe).
        {"N3k3/2p5/8/8/8/8/8/4K3 w - - 0 1", KnightTerms, "a8", White, 265, -1},
        {"4k3/8/8/8/8/8/2P5/n3K3 b - - 0 1", KnightTerms, "a1", Black, 265, -1},
    };
    for (const PieceCase& c : cases) Check(c);
}

TEST(EvalPieces, RooksAndQueens) {
    const PieceCase cases[] = {
        // Half-open (an enemy pawn only) against open; the king far away.
        {"7k/3p4/8/8/8/8/8/3RK3 w - - 0 1", RookTerms, "d1", White, 506, 4},
        {"7k/8/8/8/8/8/8/3RK3 w - - 0 1", RookTerms, "d1", White, 511, 5},
        // Open and next to the enemy king's file.
        {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", RookTerms, "d1", White, 516, 5},
        // No free square: half of MOB_ZERO; one free square: half of MOB_ONE.
        {"4k3/8/8/8/8/8/P7/RN2K3 w - - 0 1", RookTerms, "a1", White, 495, -3},
        {"4k3/8/8/8/8/P7/8/RN2K3 w - - 0 1", RookTerms, "a1", White, 495, -1},
        // Shut in by its own king, no file bonus; the same for Black.
        {"4k3/8/8/8/8/8/7P/6KR w - - 0 1", RookTerms, "h1", White, 470, -3},
        {"6kr/7p/8/8/8/8/8/4K3 b - - 0 1", RookTerms, "h8", Black, 470, -3},
        // Out early with every minor piece at home; one rank lower it is not early.
        {"4k3/8/8/8/3Q4/8/8/1NB1KBN1 w - - 0 1", QueenTerms, "d4", White, 909, 0},
        {"4k3/8/8/8/8/3Q4/8/1NB1KBN1 w - - 0 1", QueenTerms, "d3", White, 927, 0},
        {"1nb1kbn1/8/8/3q4/8/8/8/4K3 b - - 0 1", QueenTerms, "d5", Black, 909, 0},
    };
    for (const PieceCase& c : cases) Check(c);
}

TEST(EvalPieces, Outposts) {
    const PieceCase cases[] = {
        {"4k3/8/8/3N4/2P1P3/8/8/4K3 w - - 0 1", KnightTerms, "d5", White, 340 + 12, 8},
        {"4k3/8/8/2p1p3/3n4/8/8/4K3 b - - 0 1", KnightTerms, "d4", Black, 340 + 12, 8},
        // Black reads its own copy of the table at s: 6 on c3 (White's table holds 0 there).
        {"4k3/8/8/8/1p1p4/2n5/8/4K3 b - - 0 1", KnightTerms, "c3", Black, 335 + 12, 8},
        // A rook on the seventh rank, an open file and a pawn behind it.
        {"7k/R7/1P6/8/8/8/8/4K3 w - - 0 1", RookTerms, "a7", White, 525 + 8, 7},
    };
    for (const PieceCase& c : cases) {
        Override<bool> off(EvalObject().OUTPOSTS, false);
        EvalPosition(c.fen);
        const int64_t plain = c.term(Sq(c.square), c.colour);
        Override<bool> on(EvalObject().OUTPOSTS, true);
        Check(c);
        EXPECT_LT(plain, c.value) << c.fen;
    }
}

TEST(EvalPieces, PawnPatterns) {
    struct Case {
        const char* fen;
        const char* square;
        int colour;
        int64_t value;
    };
    const Case cases[] = {
        {"4k3/8/8/8/3P4/2N5/2P5/4K3 w - - 0 1", "c2", White, -5},  // knight hinders c-pawn
        {"4k3/8/8/8/8/3N4/3P4/4K3 w - - 0 1", "d2", White, -15},   // blocked d-pawn
        {"4k3/4p3/4n3/8/8/8/8/4K3 w - - 0 1", "e7", Black, -15},
        {"4k3/8/2p5/2Pp4/3P4/8/8/4K3 w - - 0 1", "c5", White, -10},
        // Centre pawns on the colour of the missing bishop: White c3 asks about 6/-6,
        // Black c6 about -5/5 (the dark bishops), not the mirrored pair.
        {"2b1k3/8/8/8/3P4/2P5/8/4K3 w - - 0 1", "c3", White, -12},
        {"4k3/8/2p5/3p4/8/8/8/2B1K3 b - - 0 1", "c6", Black, -12},
        {"4k3/8/2p5/3p4/8/8/8/4KB2 b - - 0 1", "c6", Black, 0},
        // Kingside fianchetto pawn without its bishop: colour weakness or a second penalty.
        {"rqb1k3/8/8/8/8/6P1/8/2B3K1 w - - 0 1", "g3", White, -20},
        {"rq2k3/8/8/8/8/6P1/8/2B3K1 w - - 0 1", "g3", White, -10},
        {"4k3/8/8/8/8/6P1/8/6K1 w - - 0 1", "g3", White, 0},  // Black short of five units
        {"rq2k1r1/6p1/8/6b1/8/8/8/2B1K3 b - - 0 1", "g7", Black, 0},
        // Queenside: nothing more without the colour weakness.
        {"rq2k3/8/8/8/8/1P6/8/1K6 w - - 0 1", "b3", White, -5},
        {"rq2kb2/8/8/8/8/1P6/8/1K6 w - - 0 1", "b3", White, -20},
        {"4k3/1p6/8/8/8/8/8/2BQKR2 b - - 0 1", "b7", Black, 0},
        {"1k6/8/1p6/8/8/8/8/3QKBR1 b - - 0 1", "b6", Black, -20},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.value, PawnPatterns(Sq(c.square), c.colour)) << c.fen;
    }
}
