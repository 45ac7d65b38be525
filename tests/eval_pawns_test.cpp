// Pawn structure: per-pawn terms, doubled pawns, shelter and the race, with the places
// where Black's form is not the mirror of White's.
#include "eval_fixture.h"

namespace {

struct PawnCase {
    const char* fen;
    int64_t sum;  // EvaluatePawns, White's view
    int whiteRunner, blackRunner;
};

}  // namespace

TEST(EvalPawns, StructureAndRace) {
    const PawnCase cases[] = {
        // Shelter, king table, unmoved centre pawns and the e2/d2 pattern cancel.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 9, 9},
        // Passed 70 + 2, weak -10 - 5 + 2, material 90; steps 2 against king distance 7.
        {"7k/8/P7/8/8/8/8/4K3 w - - 0 1", 149 + 500, 2, 9},
        // The king on b8 catches it: passed 70 - 4, weak -10 - 5 - 4, material 90.
        {"1k6/8/P7/8/8/8/8/4K3 w - - 0 1", 137, 9, 9},
        // Black counts rank + 1 steps: a3 is three steps from promotion.
        {"7k/8/8/8/8/p7/8/7K b - - 0 1", -149 - 500, 9, 3},
        // a5 against Ke8: three steps, the king four away: a runner.
        {"4k3/8/8/P7/8/8/8/7K w - - 0 1", 115 + 500, 3, 9},
        // The mirror for Black, a4 against Ke1, is no runner: four steps against four.
        {"7k/8/8/8/p7/8/8/4K3 b - - 0 1", -115, 9, 9},
    };
    for (const PawnCase& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.sum, EvaluatePawns(false)) << c.fen;
        EXPECT_EQ(c.whiteRunner, Eval->WhiteRunner) << c.fen;
        EXPECT_EQ(c.blackRunner, Eval->BlackRunner) << c.fen;
    }
}

TEST(EvalPawns, PassedAndWeak) {
    struct Case {
        const char* fen;
        const char* square;
        int colour;
        bool passed;
        int64_t passedValue, weakValue;
    };
    // White keeps five units in every case, so no king-closeness terms apply.
    const Case cases[] = {
        // Supported from d5 (diagonally behind): 80 * 5 / 4.
        {"4k3/8/4P3/3P4/8/8/8/R2QK3 w - - 0 1", "e6", White, true, 100, 0},
        {"4k3/8/3P4/3P4/8/8/8/R2QK3 w - - 0 1", "d5", White, false, 0, -21},  // own pawn in front
        {"4k3/8/3p4/3P4/8/8/8/R2QK3 w - - 0 1", "d5", White, false, 0, -11},  // enemy pawn in front
        {"4k3/8/8/3P4/4p3/8/8/R2QK3 w - - 0 1", "d5", White, true, 40, -21},  // e4 is behind it
        {"4k3/8/8/3p4/4p3/8/8/R2QK3 b - - 0 1", "e4", Black, true, 50, 0},    // supported from d5
        {"4k3/8/8/8/8/1p6/P7/R2QK3 b - - 0 1", "b3", Black, false, 0, -17},   // a2 guards b2
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.passed, IsPassed(Sq(c.square), c.colour)) << c.fen;
        EXPECT_EQ(c.passedValue, PassedPawnValue(Sq(c.square), c.colour)) << c.fen;
        EXPECT_EQ(c.weakValue, WeakPawnValue(Sq(c.square), c.colour)) << c.fen;
    }
}

TEST(EvalPawns, DoubledPawns) {
    struct Case {
        const char* fen;
        int64_t white, black;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", -20, 0},
        {"4k3/8/8/8/2P5/2P5/2P5/4K3 w - - 0 1", -60, 0},
        {"4k3/8/8/2P5/2P5/2P5/2P5/4K3 w - - 0 1", -60, 0},
        {"4k3/p7/p7/p7/8/8/8/4K3 w - - 0 1", 0, -60},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EvalTrace t;
        EvaluateUncached(&t);
        EXPECT_EQ(c.white, t.Doubled[White]) << c.fen;
        EXPECT_EQ(c.black, t.Doubled[Black]) << c.fen;
    }
}

TEST(EvalPawns, KingShelter) {
    DefaultWeights restore;
    struct Case {
        const char* fen;
        int colour;
        int64_t shelter;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", White, 24},
        {"6k1/5p1p/6p1/8/8/8/8/4K3 w - - 0 1", Black, 24},      // g6 two squares ahead
        {"6k1/5p2/8/8/8/8/8/4K3 w - - 0 1", Black, 8 - 6 - 6},  // g- and h-files deserted
        {"7k/8/8/8/8/8/8/4K3 w - - 0 1", Black, -12},           // no file right of h
        {"4k3/8/8/8/8/8/7P/7K w - - 0 1", White, 8 - 6},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.shelter, KingShelter(c.colour)) << c.fen;
    }
    EvalPosition(cases[0].fen);
    SideWeights[WhiteShelterPct] = 150;
    EXPECT_EQ(36, KingShelter(White));
}

TEST(EvalPawns, KingsByMaterial) {
    // Black at three units, White at four: only the Black king is scored for shelter and
    // placement; at three units each, neither is.
    EvalPosition("r2bk3/pppp4/8/8/8/8/PPPP4/RB2K1N1 w - - 0 1");
    EvalTrace t;
    EvaluateUncached(&t);
    EXPECT_EQ(0, t.Shelter[White]);
    EXPECT_EQ(0, t.KingPlacement[White]);
    EXPECT_NE(0, t.KingPlacement[Black]);
    EvalPosition("r2bk3/pppp4/8/8/8/8/PPPP4/RB2K3 w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_EQ(
        0, t.KingPlacement[White] + t.KingPlacement[Black] + t.Shelter[White] + t.Shelter[Black]);
}

TEST(EvalPawns, CentrePatterns) {
    struct Case {
        const char* fen;
        const char* square;
        int colour;
        int64_t value;  // PawnTerms
    };
    const Case cases[] = {
        // d4 with c4, e4, e3, c3 all present: table 20 + 10 + 15 + 5 + 5, material 110.
        {"4k3/8/8/8/2PPP3/2P1P3/8/4K3 w - - 0 1", "d4", White, 20 + 35 + 110},
        // d5 for Black with c5 and e6.
        {"4k3/8/4p3/2pp4/8/8/8/4K3 w - - 0 1", "d5", Black, 20 + 15 + 110},
        // e4 with d2 behind: -5 on top of the table 20.
        {"4k3/8/8/8/4P3/8/3P4/4K3 w - - 0 1", "e4", White, 20 - 5 + 110},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        const int s = Sq(c.square);
        EXPECT_EQ(c.value, PawnTerms(s, c.colour) - PassedPawnValue(s, c.colour) -
                               WeakPawnValue(s, c.colour))
            << c.fen;
    }
}
