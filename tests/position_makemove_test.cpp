/*
 * Exercises making, unmaking and passing moves, plus the legal move list, on the global position.
 * Tests set Pos from the initial setup or a FEN, apply moves, mostly given as text, and read board
 * cells, counters, flags and GamePly back. Whole positions are compared byte for byte with an
 * earlier copy or a PositionHistory entry, which catches a field that a take-back failed to
 * restore. Pos and GamePly are shared by the tests, so each one must set up its own position
 * first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/setup.h"
#include "position/makemove.h"
#include "position_setup.h"

namespace {

constexpr const char* Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// A rank is 16 cells apart and a file 1, so e3 is 16 * 2 + 4 = 36 and h8 is 16 * 7 + 7 = 119.
constexpr int Sq(char file, int rank) { return 16 * (rank - 1) + (file - 'a'); }

bool SameBlock(const PositionBlock& a, const PositionBlock& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ASSERT_NE returns from this helper only: an unknown move is reported and not played, but the
// calling test carries on.
void Play(const char* text) {
    const TMoveEntry m = FindMove(text);
    ASSERT_NE(NoSquare, m.From) << text;
    MakeMove(m);
}

TEST(MakeMove, DoublePushAndUnmakeRestoreTheBlockExactly) {
    InitTables();
    SetInitialPosition();
    const PositionBlock start = Pos;
    Play("e2e4");
    // The en-passant square is the one jumped over, not the one the pawn lands on.
    EXPECT_EQ(Sq('e', 3), Pos.EpSquare);
    EXPECT_EQ(0, Pos.HalfmoveClock);
    EXPECT_EQ(Black, Pos.SideToMove);
    EXPECT_EQ(1, GamePly);
    // The history entry for a ply holds the position as it was before that ply's move.
    EXPECT_TRUE(SameBlock(PositionHistory[0], start));
    UnmakeMove();
    EXPECT_EQ(0, GamePly);
    EXPECT_TRUE(SameBlock(start, Pos));
    UnmakeMove();  // nothing left to take back: no change
    EXPECT_EQ(0, GamePly);
    EXPECT_TRUE(SameBlock(start, Pos));
}

TEST(MakeMove, CastlingMovesTheRookAndFlagsOnlyTheKing) {
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/4K2R w K - 3 1"));
    Play("e1g1");
    // Board cells hold piece numbers, not kinds: 1 is the king, 4 this rook, 0 an empty square.
    // PieceSquare looks up the other way, so a move must update both.
    EXPECT_EQ(1, Pos.Board[Sq('g', 1)]);
    EXPECT_EQ(4, Pos.Board[Sq('f', 1)]);
    EXPECT_EQ(0, Pos.Board[Sq('h', 1)]);
    EXPECT_EQ(Sq('f', 1), PieceSquare(4));
    EXPECT_EQ(1, Pos.Board[WhiteKingMoved]);
    EXPECT_EQ(0, Pos.Board[WhiteRookH1Moved]);
    EXPECT_EQ(4, Pos.HalfmoveClock);
    EXPECT_TRUE(PositionIsSane());
}

TEST(MakeMove, EnPassantRemovesThePawnBehind) {
    ASSERT_TRUE(LoadFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 5 1"));
    Play("e5d6");
    // The captured pawn stood on d5, not on the target square d6, so its cell has to be cleared
    // separately.
    EXPECT_EQ(0, Pos.Board[Sq('d', 5)]);
    EXPECT_EQ(0, Pos.Board[BlackPawnCount]);
    EXPECT_EQ(0, Pos.HalfmoveClock);
    EXPECT_TRUE(PositionIsSane());
}

TEST(MakeMove, CapturePromotionUpdatesBothSidesCounters) {
    ASSERT_TRUE(LoadFen("4k2r/6P1/8/8/8/8/8/4K3 w k - 0 1"));
    const int pawn = Pos.Board[Sq('g', 7)];
    TMoveEntry m = FindMove("g7h8");
    ASSERT_EQ(MoveCapturePromotion, m.Kind);
    // MakeMove takes the new piece from this byte, so overwriting it is enough to underpromote.
    m.Promotion = Knight;
    MakeMove(m);
    EXPECT_EQ(0, Pos.Board[BlackRookCount]);
    // Black has only its king left, which reads -16; White's king and new knight read -15.
    EXPECT_EQ(-16, Pos.Board[BlackPieceUnits]);
    EXPECT_EQ(0, Pos.Board[WhitePawnCount]);
    EXPECT_EQ(1, Pos.Board[WhiteKnightCount]);
    EXPECT_EQ(-15, Pos.Board[WhitePieceUnits]);
    EXPECT_EQ(0, Pos.Board[BlackRookH8Moved]);  // the move started on g7
    EXPECT_EQ(pawn, Pos.Board[Sq('h', 8)]);     // the pawn keeps its number
    EXPECT_EQ(Knight, Piece(pawn).Kind);
    EXPECT_TRUE(PositionIsSane());
}

TEST(MakeMove, PromotionToAKindNoPawnBecomesIsAQueen) {
    // None of these values names a piece a pawn can become; 200 is no kind at all.
    for (int bad : {0, Pawn, King, 200}) {
        ASSERT_TRUE(LoadFen("4k3/6P1/8/8/8/8/8/4K3 w - - 0 1"));
        TMoveEntry m = FindMove("g7g8");
        m.Promotion = static_cast<uint8_t>(bad);
        MakeMove(m);
        EXPECT_EQ(Queen, PieceKindAt(Sq('g', 8))) << bad;
        EXPECT_TRUE(PositionIsSane()) << bad;
    }
}

TEST(MakeMove, QuietMovesCountAndLeaveFlagsAlone) {
    InitTables();
    SetInitialPosition();
    for (const char* move : {"g1f3", "b8c6", "f3g1"}) Play(move);
    EXPECT_EQ(3, Pos.HalfmoveClock);
    // The loop relies on the moved flags lying in consecutive cells from WhiteKingMoved to
    // BlackRookA8Moved.
    for (int cell = WhiteKingMoved; cell <= BlackRookA8Moved; ++cell) EXPECT_EQ(0, Pos.Board[cell]);
}

TEST(MakeMove, KingAndRookMovesSetTheirFlagsForGood) {
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    // Both rooks end on their home squares, so the pieces stand as at the start and only the flags
    // record the moves.
    for (const char* move : {"a1b1", "h8h7", "b1a1", "h7h8"}) Play(move);
    EXPECT_EQ(1, Pos.Board[WhiteRookA1Moved]);
    EXPECT_EQ(1, Pos.Board[BlackRookH8Moved]);
    EXPECT_EQ(0, Pos.Board[WhiteRookH1Moved]);
    EXPECT_EQ(0, Pos.Board[WhiteKingMoved]);
}

TEST(MakeMove, HalfmoveClockStopsAt127) {
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/4P3/R3K3 w - - 125 1"));
    const char* shuffle[] = {"a1a2", "e8d8", "a2a1", "d8e8"};
    // Four quiet moves from 125 would give 129; the clock must hold at 127 instead of running on
    // or wrapping.
    for (const char* move : shuffle) Play(move);
    EXPECT_EQ(127, Pos.HalfmoveClock);
    Play("e2e3");
    EXPECT_EQ(0, Pos.HalfmoveClock);
}

TEST(MakeMove, NullMovePassesAndClearsEnPassant) {
    InitTables();
    SetInitialPosition();
    Play("g1f3");
    MakeNullMove();
    EXPECT_EQ(White, Pos.SideToMove);
    // The null move neither advances nor resets the clock, yet it takes a history entry like a
    // real move.
    EXPECT_EQ(1, Pos.HalfmoveClock);
    EXPECT_EQ(2, GamePly);
    Play("e2e4");
    const PositionBlock afterPush = Pos;
    MakeNullMove();
    EXPECT_EQ(NoSquare, Pos.EpSquare);
    EXPECT_TRUE(SameBlock(PositionHistory[GamePly - 1], afterPush));
    UnmakeMove();
    EXPECT_EQ(Sq('e', 3), Pos.EpSquare);
}

TEST(MakeMove, FullStacksDropTheOldestPly) {
    InitTables();
    SetInitialPosition();
    const char* cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    // The knights go out and back every four plies, so any number of plies can be played.
    // MaxGamePly must be even for White to be on move at e2e4 below.
    for (int ply = 0; ply < MaxGamePly; ++ply) Play(cycle[ply % 4]);
    ASSERT_EQ(MaxGamePly, GamePly);
    const PositionBlock before = Pos;
    Play("e2e4");
    EXPECT_EQ(MaxGamePly, GamePly);
    // With the history full, the newest position still goes in the last entry and GamePly stays
    // put.
    EXPECT_TRUE(SameBlock(PositionHistory[GamePly - 1], before));
    MakeNullMove();
    EXPECT_EQ(MaxGamePly, GamePly);
    UnmakeMove();
    UnmakeMove();
    // Two take-backs undo the null move and e2e4, so dropping old entries must not disturb the
    // recent ones.
    EXPECT_TRUE(SameBlock(before, Pos));
}

TEST(MakeMove, LegalMovesInGeneratorOrder) {
    struct Case {
        const char* fen;
        int legal;
        const char* listed;  // when given, the whole list
    };
    const Case cases[] = {
        {Initial, 20, nullptr},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 48, nullptr},
        {"k7/8/1Q6/8/8/8/8/K7 b - - 0 1", 0, ""},   // stalemate
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 0, ""},  // mate
        // In check: only king moves off the rank.
        {"4k3/8/8/8/8/8/8/4K2r w - - 0 1", 3, "e1e2 e1f2 e1d2"},
        {"4k3/1P6/8/8/4n3/8/8/4R2K b - - 0 1", 5, "e8e7 e8f8 e8d8 e8f7 e8d7"},  // pinned knight
        {"7k/1P6/8/8/8/8/8/K7 w - - 0 1", 7, "a1a2 a1b1 a1b2 b7b8q b7b8n b7b8r b7b8b"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen));
        const PositionBlock before = Pos;
        const TMoveList legal = LegalMoves();
        EXPECT_EQ(c.legal, legal.Count) << c.fen;
        // An empty string is still compared and demands an empty list; only nullptr skips the
        // check.
        if (c.listed) {
            EXPECT_EQ(c.listed, ListedMoves(legal)) << c.fen;
        }
        EXPECT_TRUE(SameBlock(before, Pos));
    }
}

}  // namespace
