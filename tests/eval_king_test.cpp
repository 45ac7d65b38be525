// King attack: zone tests by piece, the uncastled king and the combination patterns.
#include "eval_fixture.h"

namespace {

bool KnightZoneTest(int square, int colour) { return KnightActivity(square, colour); }

}  // namespace

TEST(EvalKing, ZoneTests) {
    struct Case {
        const char* fen;
        bool (*test)(int, int);
        const char* square;
        int colour;
        bool hit;
        int64_t sum;
    };
    const Case cases[] = {
        // Up the open h-file into h6, h7 and h8: three rook hits.
        {"6k1/8/8/8/8/8/8/4K2R w - - 0 1", RookZoneTest, "h1", White, true, 9},
        // Neither file nor rank near: no test at all.
        {"6k1/8/8/8/8/8/8/R3K3 w - - 0 1", RookZoneTest, "a1", White, false, 0},
        // The rank gate works without the file gate: f7, g7 and h7 along the seventh.
        {"6k1/R7/8/8/8/8/8/4K3 w - - 0 1", RookZoneTest, "a7", White, true, 9},
        // A ray ends on its own pawn, but looks through an enemy knight to f7.
        {"6k1/8/8/3P4/8/1B6/8/4K3 w - - 0 1", BishopZoneTest, "b3", White, false, 0},
        {"6k1/8/8/3n4/8/1B6/8/4K3 w - - 0 1", BishopZoneTest, "b3", White, true, 1},
        // Up the f-file into f6, f7 and f8; for Black along the long diagonal into f3,
        // g2 and h1 (the zone above the White king).
        {"6k1/8/8/8/8/8/8/4KQ2 w - - 0 1", QueenZoneTest, "f1", White, true, 15},
        {"q3k3/8/8/8/8/8/8/6K1 b - - 0 1", QueenZoneTest, "a8", Black, true, 15},
        {"q3k3/8/8/8/8/8/8/2K5 b - - 0 1", QueenZoneTest, "a8", Black, false, 0},
        // Knights use the other zone: White's the one above the Black king (g7, not h6),
        // Black's the one below the White king (g2, not h3).
        {"6k1/8/8/5N2/8/8/8/4K3 w - - 0 1", KnightZoneTest, "f5", White, true, 1},
        {"4k3/8/8/8/5n2/8/8/6K1 b - - 0 1", KnightZoneTest, "f4", Black, true, 1},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.hit, c.test(Sq(c.square), c.colour)) << c.fen;
        EXPECT_EQ(c.sum, c.colour ? Eval->WhiteAttackSum : Eval->BlackAttackSum) << c.fen;
    }
}

TEST(EvalKing, AttackersCountOnlyFromTwo) {
    // Rook h1 and knight f5 both reach the zone of the g8 king: 9 + 1, two attackers.
    EvalPosition("6k1/8/8/5N2/8/8/8/4K2R w - - 0 1");
    EvalTrace t;
    EvaluateUncached(&t);
    EXPECT_EQ(2, t.Attackers[White]);
    EXPECT_EQ(10, t.AttackSum[White]);
    EXPECT_EQ(10, t.AttackScaled[White]);
    EvalPosition("6k1/8/8/8/8/8/8/4K2R w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_EQ(1, t.Attackers[White]);
    EXPECT_EQ(0, t.AttackScaled[White]);
}

TEST(EvalKing, UncastledKing) {
    struct Case {
        const char* fen;
        int64_t white, black;  // king terms, each side's view
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPKPPP/RNBQ1BNR w kq - 0 1", -15, 0},  // Ke2
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 1", -15, 0},  // back on e1
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1RK1 w kq - 0 1", 0, 0},    // castled
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1", 0, 0},   // never moved
        {"rnbq1bnr/ppppkppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", 0, -15},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EvalTrace t;
        EvaluateUncached(&t);
        EXPECT_EQ(c.white, t.KingTerms[White]) << c.fen;
        EXPECT_EQ(c.black, t.KingTerms[Black]) << c.fen;
    }
}

TEST(EvalKing, CombinationPatterns) {
    struct Case {
        const char* fen;
        int64_t value;
    };
    const Case cases[] = {
        {"6k1/8/8/6NQ/8/8/8/4K3 w - - 0 1", 200},
        {"4k3/8/8/8/6nq/8/8/6K1 w - - 0 1", -200},
        {"6k1/5p2/7Q/8/8/3B4/8/4K3 w - - 0 1", 120},
        {"3qk2r/8/8/8/6p1/8/8/6K1 w - - 0 1", -75},
        {"3qk2r/8/8/8/6p1/8/7P/6K1 w - - 0 1", 0},  // a pawn on the h-file
        // The king behind an enemy rook pawn counts for White whichever king it is.
        {"4k3/8/8/8/8/8/7p/7K w - - 0 1", 120},
        {"k7/P7/8/8/8/8/8/4K3 w - - 0 1", 120},
        // Mate threats on g7/b7 and g2: worth more to the side to move.
        {"6k1/8/5P1Q/8/8/8/8/4K3 w - - 0 1", 1200},
        {"6k1/8/5P1Q/8/8/8/8/4K3 b - - 0 1", 400},
        {"6k1/r7/5P1Q/8/8/8/8/4K3 w - - 0 1", 0},  // the a7 rook covers g7
        {"1k6/8/Q1P5/8/8/8/8/4K3 b - - 0 1", 200},
        {"4k3/8/8/8/8/5p1q/8/6K1 b - - 0 1", -1200},
        {"4k3/8/8/8/8/5p1q/8/6K1 w - - 0 1", -200},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.value, AttackPatterns()) << c.fen;
    }
    // Switched off, none of them is scored.
    Override<bool> off(EvalObject().COMBINATIONS, false);
    EvalPosition(cases[7].fen);
    EvalTrace t;
    EvaluateUncached(&t);
    EXPECT_EQ(0, t.Combinations);
}
