#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/setup.h"
#include "position/makemove.h"
#include "position_setup.h"

namespace {

TEST(MoveGen, InitialPositionListsTwentyQuietMovesInPieceOrder) {
    InitTables();
    SetInitialPosition();
    TMoveList list;
    GenerateMoves(list);
    EXPECT_EQ(
        "b1c3 b1a3 g1h3 g1f3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 "
        "g2g3 g2g4 h2h3 h2h4",
        ListedMoves(list));
    for (const TMoveEntry& m : list) EXPECT_EQ(0, m.Score);
    EXPECT_FALSE(list.KingCaptured);
    GenerateCaptures(list);
    EXPECT_EQ(0, list.Count);
}

TEST(MoveGen, BlackListsPawnsFromTheHFileUpToTheKing) {
    ASSERT_TRUE(LoadFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    TMoveList list;
    GenerateMoves(list);
    EXPECT_EQ(
        "h7h6 h7h5 g7g6 g7g5 f7f6 f7f5 e7e6 e7e5 d7d6 d7d5 c7c6 c7c5 b7b6 b7b5 a7a6 a7a5 "
        "g8f6 g8h6 b8a6 b8c6",
        ListedMoves(list));
}

// Each case: a position and the moves listed, in order, by both generators.
struct ListCase {
    const char* fen;
    const char* moves;     // GenerateMoves, only the moves from `from` when given
    const char* captures;  // GenerateCaptures, likewise
    const char* from;
};

// clang-format off
constexpr ListCase ListCases[] = {
    // Push first, then captures toward the h-file; queen, knight, rook, bishop.
    {"3r1r1k/4P3/8/8/8/8/8/K7 w - - 0 1",
     "e7e8q e7e8n e7e8r e7e8b e7f8q e7f8n e7f8r e7f8b e7d8q e7d8n e7d8r e7d8b",
     "e7e8q e7f8q e7d8q", "e7"},
    // A black pawn on its seventh rank promotes in the captures-only list too.
    {"k7/8/8/8/8/8/3p4/K1N1R3 b - - 0 1",
     "d2d1q d2d1n d2d1r d2d1b d2e1q d2e1n d2e1r d2e1b d2c1q d2c1n d2c1r d2c1b",
     "d2d1q d2e1q d2c1q", "d2"},
    // En passant from EpSquare + 15 before EpSquare + 17, ahead of every piece move.
    {"4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1",
     "d4e3 f4e3 f4f3 d4d3 e8e7 e8f8 e8d8 e8f7 e8d7", "", nullptr},
    // Castling first, king side before queen side.
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
     "e1g1 e1c1 e1e2 e1f1 e1d1 e1f2 e1d2", "", "e1"},
    // f1 attacked: no king-side castling; b1 attacked: queen side still allowed.
    {"1r2kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1 e1e2 e1f1 e1d1 e1f2 e1d2", "", "e1"},
    // The king's target square may be attacked: the legality test rejects it later.
    {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1 e1c1 e1e2 e1f1 e1d1 e1f2 e1d2", "", "e1"},
    // A queen lists rook directions before bishop directions; a ray ends at a capture.
    {"7k/8/8/4p3/8/8/8/QN5K w - - 0 1",
     "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b2 a1c3 a1d4 a1e5", "a1e5", "a1"},
    // Captures only, in piece-number order (knight 7 before the pawns).
    {"k7/8/8/3q4/2P5/4N3/8/K7 w - - 0 1", "", "e3d5 c4d5", nullptr},
};
// clang-format on

std::string MovesFrom(const TMoveList& list, const char* from) {
    std::string all = ListedMoves(list), out;
    if (!from) return all;
    for (size_t i = 0; i + 4 <= all.size();) {
        size_t end = all.find(' ', i);
        if (end == std::string::npos) end = all.size();
        const std::string move = all.substr(i, end - i);
        if (move.compare(0, 2, from) == 0) out += (out.empty() ? "" : " ") + move;
        i = end + 1;
    }
    return out;
}

TEST(MoveGen, ListsMovesInTheirFixedOrder) {
    for (const ListCase& c : ListCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        TMoveList list;
        if (*c.moves) {
            GenerateMoves(list);
            EXPECT_EQ(c.moves, MovesFrom(list, c.from)) << c.fen;
        }
        GenerateCaptures(list);
        EXPECT_EQ(c.captures, MovesFrom(list, c.from)) << c.fen;
    }
}

TEST(MoveGen, KindsAndOrderingScores) {
    struct ScoreCase {
        const char* fen;
        const char* move;
        uint8_t kind;
        int32_t score;
    };
    // clang-format off
    const ScoreCase cases[] = {
        {"k7/8/8/3q4/2P5/4N3/8/K7 w - - 0 1", "c4d5", MoveCapture, 10'000'000 + 925 - 1},
        {"k7/8/8/3q4/2P5/4N3/8/K7 w - - 0 1", "e3d5", MoveCapture, 10'000'000 + 925 - 2},
        {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1e2", MoveCapture, 10'000'000 + 100 - 6},
        {"3r1r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8", MoveCapturePromotion, 1'200'000},
        {"3r1r1k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8", MovePromotion, 1'200'000},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", MoveEnPassant, 0},
        {"4k3/8/8/8/8/8/4P3/4K2R w K - 0 1", "e1g1", MoveCastle, 0},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e4", MoveDoublePush, 0},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e3", MoveNormal, 0},
    };
    // clang-format on
    for (const ScoreCase& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen));
        const TMoveEntry m = FindMove(c.move);
        ASSERT_NE(NoSquare, m.From) << c.move;
        EXPECT_EQ(c.kind, m.Kind) << c.move;
        EXPECT_EQ(c.score, m.Score) << c.move;
    }
}

TEST(MoveGen, QuietMovesCarryTheCallersScores) {
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/4P3/R3K2R w KQkq - 0 1"));
    static QuietMoveScores scores{};
    scores[SqE1][SqG1] = 77;
    scores[20][52] = 55;  // e2e4
    TMoveList list;
    GenerateMoves(list, scores);
    const auto scoreOf = [&](const char* text) {
        for (const TMoveEntry& m : list)
            if (MoveToText(m) == text) return m.Score;
        return -1;
    };
    EXPECT_EQ(77, scoreOf("e1g1"));
    EXPECT_EQ(55, scoreOf("e2e4"));
    EXPECT_EQ(0, FindMove("e1g1").Score);  // no scores given: quiet moves score 0
}

TEST(MoveGen, RookTakenAtHomeLeavesItsFlagButStopsCastling) {
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/5n2/R3K2R b KQkq - 0 1"));
    MakeMove(FindMove("f2h1"));
    EXPECT_EQ(0, Pos.Board[WhiteRookH1Moved]);
    TMoveList list;
    GenerateMoves(list);
    EXPECT_EQ("e1c1 e1e2 e1f1 e1d1 e1f2 e1d2", MovesFrom(list, "e1"));
}

TEST(MoveGen, BothGeneratorsSeeAKingThatCanBeTaken) {
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1"));
    MakeNullMove();  // White to move with Black in check
    TMoveList list;
    GenerateMoves(list);
    EXPECT_TRUE(list.KingCaptured);
    GenerateCaptures(list);
    EXPECT_TRUE(list.KingCaptured);
    UnmakeMove();
    GenerateMoves(list);
    EXPECT_FALSE(list.KingCaptured);
}

// The capture lister lists exactly the full lister's captures and queen promotions, in the
// same order and with the same scores, and reports a king capture alike: for every position
// of the evaluation reference set and every position one move after it.
TEST(MoveGen, CaptureListIsTheFullListsCapturesInOrder) {
    const auto expectSame = [](const std::string& where) {
        TMoveList all, captures;
        GenerateMoves(all);
        GenerateCaptures(captures);
        std::vector<TMoveEntry> expected;
        for (const TMoveEntry& m : all)
            if (m.Kind == MoveCapture || (IsPromotion(m) && m.Promotion == Queen))
                expected.push_back(m);
        ASSERT_EQ(expected.size(), static_cast<size_t>(captures.Count)) << where;
        for (int i = 0; i < captures.Count; ++i) {
            ASSERT_TRUE(SameMove(expected[i], captures[i])) << where << " entry " << i;
            ASSERT_EQ(expected[i].Score, captures[i].Score) << where << " entry " << i;
        }
        ASSERT_EQ(all.KingCaptured, captures.KingCaptured) << where;
    };
    const std::vector<std::string> fens = ReferenceFens();
    ASSERT_FALSE(fens.empty()) << "tests/data/eval_reference.fen";
    int positions = 0;
    for (const std::string& fen : fens) {
        ASSERT_TRUE(LoadFen(fen.c_str()));
        expectSame(fen);
        TMoveList list;
        GenerateMoves(list);
        for (const TMoveEntry& m : list) {
            MakeMove(m);
            expectSame(fen + " after " + MoveToText(m));
            UnmakeMove();
            ++positions;
        }
    }
    EXPECT_GT(positions, 100000);
}

}  // namespace
