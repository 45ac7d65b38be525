// Endings: king activity, the ending classes with their scaling, fortresses and the
// drawish endings scored 0.
#include "eval_fixture.h"

TEST(EvalEndgame, ClassifyEnding) {
    struct Case {
        const char* fen;
        int ending;
    };
    const Case cases[] = {
        {"4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", 1},
        {"4kb2/8/8/8/8/8/8/2B1K3 w - - 0 1", 2},  // c1 and f8 both dark
        {"2b1k3/8/8/8/8/8/8/2B1K3 w - - 0 1", 3},
        {"2b1k3/p7/8/8/8/8/P7/2B1K3 w - - 0 1", 3},
        {"4kn2/8/8/8/8/8/8/2N1K3 w - - 0 1", 4},
        {"4kn2/8/8/8/8/8/8/2B1K3 w - - 0 1", 5},
        {"r3k3/8/8/8/8/8/P7/R3K3 w - - 0 1", 6},
        // A bishop and one pawn against a minor without pawns overrides 3 and 5.
        {"2b1k3/8/8/8/8/8/P7/2B1K3 w - - 0 1", 7},
        {"2n1k3/8/8/8/8/8/P7/2B1K3 w - - 0 1", 7},
        {"2b1k3/p7/8/8/8/8/8/2N1K3 w - - 0 1", 7},
        {"r3k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", 8},
        {"r3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 8},
        {"4k3/8/8/8/8/8/8/RB2K3 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EXPECT_EQ(c.ending, ClassifyEnding()) << c.fen;
    }
}

TEST(EvalEndgame, Scaling) {
    EvalTrace t;
    // Opposite bishops: half.
    EvalPosition("2b1k3/p7/8/8/8/8/PP6/2B1K3 w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_EQ(3, t.EndingClass);
    EXPECT_NE(0, t.BeforeScaling);
    EXPECT_EQ(t.BeforeScaling / 2, t.AfterScaling);
    // Rook and pawn against rook, the defending king in front of the pawn: two thirds.
    EvalPosition("r3k3/8/8/8/4P3/8/8/4K2R w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_EQ(6, t.EndingClass);
    EXPECT_GT(t.BeforeScaling, 0);
    EXPECT_EQ(2 * t.BeforeScaling / 3, t.AfterScaling);
    // The a7 fortress.
    EvalPosition("R7/P5k1/8/8/8/8/r7/4K3 w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_GT(t.BeforeScaling, 0);
    EXPECT_EQ(0, t.Score);
    // The Black king blocks the pawn on a light square that the c1 bishop never reaches.
    EvalPosition("n7/8/4k3/8/4P3/8/8/2B1K3 w - - 0 1");
    EXPECT_EQ(0, EvaluateUncached(&t));
    EXPECT_EQ(7, t.EndingClass);
    EvalPosition("n7/8/8/4k3/4P3/8/8/2B1K3 w - - 0 1");
    EXPECT_NE(0, EvaluateUncached(&t));
}

TEST(EvalEndgame, ScalingNeedsWhiteAtFourUnits) {
    EvalTrace t;
    EvalPosition("4k3/8/8/8/8/8/8/RBN1K3 w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_TRUE(t.EndingScaled);
    EvalPosition("4k3/8/8/8/8/8/8/R2QK3 w - - 0 1");
    EvaluateUncached(&t);
    EXPECT_FALSE(t.EndingScaled);
}

TEST(EvalEndgame, DrawishEndings) {
    struct Case {
        const char* fen;
        bool drawn;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},    // lone bishop
        {"4k3/8/8/8/8/8/8/nn2K1B1 w - - 0 1", true},  // two knights against a minor
        {"4k3/8/8/8/8/p7/1K6/8 w - - 0 1", true},     // the rook pawn's corner
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", true},       // no pawns passes "a-file only"
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
        {"4kb2/8/8/8/8/7p/8/6K1 w - - 0 1", true},       // h-pawn, dark bishop
        {"4k1b1/8/8/8/8/7p/8/6K1 w - - 0 1", false},     // light bishop reaches h1
        {"4k3/8/8/8/8/1b5p/5K1P/8 w - - 0 1", true},     // blocked h-pawns, king on f2
        {"8/5kp1/6P1/8/8/8/8/4KB2 b - - 0 1", true},     // blocked g-pawns, king on f7
        {"8/4k1p1/6P1/8/8/8/8/4KB2 b - - 0 1", false},   // e7 does not hold it
        {"8/1p1k4/1P6/8/8/8/8/1B2K3 b - - 0 1", false},  // b-pawns: the light bishop wins
        {"8/1p1k4/1P6/8/8/8/8/2B1K3 b - - 0 1", true},
    };
    for (const Case& c : cases) {
        EvalPosition(c.fen);
        EvalTrace t;
        const int32_t score = EvaluateUncached(&t);
        EXPECT_EQ(c.drawn, t.Drawish) << c.fen;
        if (c.drawn) {
            EXPECT_EQ(0, score) << c.fen;
        }
    }
}

TEST(EvalEndgame, KingEndingTerms) {
    // Pawns on the queenside only pull the king there: g1 gets -20.
    EvalPosition("4k3/p7/8/8/8/8/P7/6K1 w - - 0 1");
    EXPECT_EQ(-20, WhiteKingEndingTerms(0));
    EXPECT_EQ(-4, BlackKingEndingTerms(0));
    // Far behind, Black's king is drawn to White's (Closeness -2) and White's
    // centralisation (KingEndTable 0 on g1) counts ten times.
    EXPECT_EQ(-600 - 4 + 20, BlackKingEndingTerms(-600));
}
