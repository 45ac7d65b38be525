// The evaluation object, its tables and the driver: weights, material corrections, tempo,
// grain and both caches.
#include <climits>

#include "eval/tables.h"
#include "eval_fixture.h"

namespace {

const char* const Middlegames[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ - 0 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
};

std::string WithSide(std::string fen, char side) {
    fen[fen.find(' ') + 1] = side;
    return fen;
}

}  // namespace

TEST(EvalObject, GeometryTables) {
    EXPECT_EQ(7, Geometry.Closeness[Sq("e4")][Sq("e4")]);
    EXPECT_EQ(5, Geometry.Closeness[Sq("a1")][Sq("b2")]);
    EXPECT_EQ(-7, Geometry.Closeness[Sq("a1")][Sq("h8")]);
    EXPECT_EQ(3, Geometry.Closeness[Sq("c3")][Sq("a1")]);
    for (int a = 0; a < 128; ++a)
        for (int b = 0; b < 128; ++b) ASSERT_EQ(Geometry.Closeness[a][b], Geometry.Closeness[b][a]);

    // Around g8: the zone below reaches two ranks down; above, the board ends.
    const auto inZone = [](uint64_t zone, const char* square) {
        return (zone & SquareBit(Sq(square))) != 0;
    };
    EXPECT_EQ(8, CountBits(Geometry.KingZoneBelow[Sq("g8")]));
    EXPECT_EQ(5, CountBits(Geometry.KingZoneAbove[Sq("g8")]));
    for (const char* s : {"f8", "h8", "f7", "g7", "h7", "f6", "g6", "h6"})
        EXPECT_TRUE(inZone(Geometry.KingZoneBelow[Sq("g8")], s)) << s;
    EXPECT_FALSE(inZone(Geometry.KingZoneBelow[Sq("g8")], "g8"));
    EXPECT_TRUE(inZone(Geometry.KingZoneAbove[Sq("g1")], "f3"));
}

TEST(EvalObject, BlackTablesMirrorWhite) {
    EvalPosition("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const std::pair<const SquareTable*, const SquareTable*> pairs[] = {
        {&PawnTable, &BlackPawnTable},
        {&WeakPawnTable, &BlackWeakPawnTable},
        {&PassedPawnTable, &BlackPassedPawnTable},
        {&KnightTable, &BlackKnightTable},
        {&BishopTable, &BlackBishopTable},
        {&RookTable, &BlackRookTable},
        {&QueenTable, &BlackQueenTable},
        {&KingMiddleTable, &BlackKingMiddleTable},
        {&KnightOutpostTable, &BlackKnightOutpostTable},
        {&RookOutpostTable, &BlackRookOutpostTable},
    };
    for (const auto& [white, black] : pairs)
        for (int s = 0; s < 128; ++s)
            if (!(s & 0x88)) {
                ASSERT_EQ((*white)[s], (*black)[MirrorSquare(s)]) << s;
            }
    EXPECT_EQ(10, BlackKingMiddleTable[Sq("a8")]);
    EXPECT_EQ(-95, BlackKingMiddleTable[Sq("h1")]);
    EXPECT_EQ(-10, BlackKnightTable[Sq("a1")]);
    EXPECT_EQ(10, BlackRookTable[Sq("a1")]);
    EXPECT_EQ(1, SquareColour(Sq("h1")));
    EXPECT_EQ(0, SquareColour(Sq("a1")));
}

TEST(EvalObject, DefaultsAndSideWeights) {
    DefaultWeights restore;
    EvalPosition("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    const TEval& e = *Eval;
    EXPECT_EQ(925, e.Q_VALUE);
    EXPECT_EQ(-5, e.KNIGHT_HINDERS);
    EXPECT_EQ(5, e.Q_ATTACKS_K);
    EXPECT_TRUE(e.COMBINATIONS);
    EXPECT_FALSE(e.OUTPOSTS || e.ADVANCED_PAWN_STRUCT || e.SCALE_MATERIAL);
    for (int32_t w : SideWeights) EXPECT_EQ(100, w);

    SetSideWeights(PersonalityWeights{}, Black);
    EXPECT_EQ(200, SideWeights[BlackAttackPct]);
    EXPECT_EQ(150, SideWeights[WhiteMobilityPct]);
    EXPECT_EQ(100, SideWeights[BlackMobilityPct]);
    PersonalityWeights w;
    w.MY_PAWN_SHIELD = 130;
    SetSideWeights(w, White);
    EXPECT_EQ(150, SideWeights[BlackMobilityPct]);
    EXPECT_EQ(130, SideWeights[WhiteShelterPct]);
}

TEST(EvalDriver, ScaleAttack) {
    const int32_t attackers[] = {0, 1, 2, 3, 4, 5, 9};
    const int64_t expected[] = {0, 0, 7, 14, 28, 56, 56};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], ScaleAttack(7, attackers[i])) << attackers[i];
}

TEST(EvalDriver, MaterialAdjustments) {
    // Two White bishops against one: the pair once.
    EvalPosition("2b1k3/8/8/8/8/8/8/2B1KB2 w - - 0 1");
    EXPECT_EQ(25, MaterialAdjustments());
    // Knights gain and rooks lose with every own pawn, only under SCALE MATERIAL.
    EvalPosition("4k3/8/8/8/8/8/PPPPPPPP/1N2K1N1 w - - 0 1");
    EXPECT_EQ(0, MaterialAdjustments());
    Override<bool> on(Eval->SCALE_MATERIAL, true);
    EXPECT_EQ(64, MaterialAdjustments());
    EvalPosition("r3k3/pppp4/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(32, MaterialAdjustments());
    Override<int32_t> pair(Eval->R_PAIR, 9);
    EvalPosition("r3k2r/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(-9, MaterialAdjustments());
}

TEST(EvalDriver, TempoOnlyTurnsTheSign) {
    for (const char* fen : Middlegames) {
        EvalPosition(WithSide(fen, 'w'));
        const int32_t white = EvaluateUncached();
        EvalPosition(WithSide(fen, 'b'));
        const int32_t black = EvaluateUncached();
        EXPECT_EQ(2 * Eval->TEMPO, white + black) << fen;
    }
}

TEST(EvalDriver, GrainCutsTowardsZero) {
    // 270 for White with Black to move.
    EvalPosition("8/8/8/4k3/8/2K5/8/7R b - - 0 1");
    EXPECT_EQ(-270, EvaluateUncached());
    {
        Override<int32_t> grain(Eval->EVAL_GRAIN, 100);
        EXPECT_EQ(-200, EvaluateUncached());
    }
    for (int32_t grain : {0, -7, INT32_MIN}) {  // below 1 acts as 1
        Override<int32_t> g(Eval->EVAL_GRAIN, grain);
        EXPECT_EQ(-270, EvaluateUncached()) << grain;
    }
}

TEST(EvalDriver, CacheHitReturnsTheStoredScore) {
    EvalPosition(Middlegames[0]);
    const int32_t score = Evaluate(false);
    EXPECT_EQ(score, EvaluateUncached());
    Eval->WhiteMobility = 12345;
    EXPECT_EQ(score, Evaluate(true));
    EXPECT_EQ(12345, Eval->WhiteMobility);  // a hit does nothing else
    const int32_t index = HashIndex(ComputeHashKey());
    const CacheEntry& slot = Eval->EvalCache[index];
    EXPECT_EQ(ComputeHashKey(), KeyOfSlot(slot.Key, index));
    EXPECT_EQ(score, slot.Score);
}

TEST(EvalDriver, ScoresBeyondSixteenBitsAreNeverTruncated) {
    // A configured queen of 40000 gives scores that a 16-bit slot cannot hold.
    Override<int32_t> queen(EvalObject().Q_VALUE, 40000);
    EvalPosition("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    const int32_t score = Evaluate(false);
    EXPECT_GT(score, 32767);
    EXPECT_EQ(score, Evaluate(true));
    EXPECT_EQ(score, Evaluate(true));
    // The same for the pawn structure.
    Override<int32_t> pawn(Eval->P_VALUE_N, 30000);
    EvalPosition("4k3/8/8/8/8/8/1PP5/4K3 w - - 0 1");
    const int32_t pawns = Evaluate(false);
    EXPECT_GT(pawns, 32767);
    EXPECT_EQ(pawns, Evaluate(false));
}

TEST(EvalDriver, AbsurdSettingsDoNotOverflow) {
    DefaultWeights restore;
    TEval& e = EvalObject();
    Override<int32_t> q(e.Q_VALUE, INT32_MAX), p(e.P_VALUE_DE, INT32_MAX),
        m(e.KNIGHT_MOB_UNIT, INT32_MAX), a(e.Q_ATTACKS_K, INT32_MAX), s(e.P_PROTECTS_K, INT32_MAX),
        c(e.IMBALANCE_CORRECTION, INT32_MAX), t(e.TEMPO, INT32_MIN), g(e.EVAL_GRAIN, INT32_MAX);
    Override<bool> scale(e.SCALE_MATERIAL, true);
    for (int32_t& w : SideWeights) w = INT32_MAX;
    EvalPosition("1k6/8/8/8/3QQ3/2NQQN2/3PP3/4K3 w - - 0 1");
    const int32_t score = Evaluate(false);
    EXPECT_TRUE(score == 0 || score == INT32_MAX || score == -INT32_MAX) << score;
}

TEST(EvalDriver, PositionWithoutAKingStaysInRange) {
    // The search may score a position whose king has just been taken; every lookup by
    // king square must stay inside its table (the sanitizer build checks this).
    for (const char* fen : {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Middlegames[2]}) {
        for (int king : {1, -1}) {
            EvalPosition(fen);
            PieceEntry& k = Piece(king);
            Pos.Board[k.Square] = 0;
            k.Square = NoSquare;
            EvaluateUncached();
        }
    }
}
