#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "host/setup.h"
#include "position/attacks.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "position_setup.h"

namespace {

constexpr const char* Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr int Sq(char file, int rank) { return 16 * (rank - 1) + (file - 'a'); }

TEST(Fen, InitialPositionGivesTheInitialBlockByteForByte) {
    InitTables();
    SetInitialPosition();
    const PositionBlock expected = Pos;
    Pos.Board[SqE1] = 0;  // make sure the load really writes
    GamePly = 7;
    ASSERT_TRUE(SetPositionFromFen(Initial));
    EXPECT_EQ(0, std::memcmp(&expected, &Pos, sizeof Pos));
    EXPECT_EQ(0, std::memcmp(&expected, &PositionHistory[0], sizeof Pos));
    EXPECT_EQ(0, GamePly);
    EXPECT_EQ(Initial, PositionToFen());
}

struct NumberCase {
    const char* fen;
    const char* squares;  // "e4 c1 ..." in the order of `numbers`
    int numbers[8];
};

// clang-format off
constexpr NumberCase NumberCases[] = {
    // Pawns: 9 + file when free, else the lowest free number.
    {"4k3/8/8/8/P7/P7/1P6/4K3 w - - 0 1", "b2 a3 a4 e1 e8", {10, 9, 11, 1, -1}},
    {"4k3/p7/p7/8/8/8/8/4K3 w - - 0 1", "a6 a7", {-9, -10}},
    // Rooks: home corners 3 and 4, then the others take what is free.
    {"4k3/8/8/8/8/8/8/R3K1RR w - - 0 1", "a1 h1 g1", {3, 4, 9}},
    {"4k3/8/8/8/8/8/8/1R2K1R1 w - - 0 1", "b1 g1", {3, 4}},
    {"4k3/7R/8/8/8/8/8/4K2R w - - 0 1", "h1 h7", {4, 3}},
    {"r3k2r/8/8/8/8/8/8/4K3 w - - 0 1", "a8 h8", {-3, -4}},
    // Bishops by square colour (a1 dark), knights 7 then 8, the first queen 2.
    {"4k3/8/8/8/8/8/8/2B1KB1B w - - 0 1", "c1 f1 h1", {5, 6, 9}},
    {"2b1kb2/8/8/8/8/8/8/4K3 w - - 0 1", "f8 c8", {-5, -6}},
    {"4k3/8/8/8/8/8/8/NN2K1N1 w - - 0 1", "a1 b1 g1", {7, 8, 9}},
    {"4k3/8/8/8/8/8/8/Q2QK3 w - - 0 1", "a1 d1", {2, 9}},
    // Leftovers are promoted pawns, in square order, in the numbers pawns leave free.
    {"4k3/8/8/8/8/8/1PPPPPP1/QQ2KQ2 w - - 0 1", "a1 b1 f1 b2", {2, 9, 16, 10}},
};
// clang-format on

int SquareOf(const std::string& name) { return Sq(name[0], name[1] - '0'); }

TEST(Fen, PiecesAreNumberedByTheFixedRule) {
    for (const NumberCase& c : NumberCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        const std::string squares = c.squares;
        for (size_t i = 0, k = 0; i < squares.size(); i += 3, ++k)
            EXPECT_EQ(c.numbers[k], Pos.Board[SquareOf(squares.substr(i, 2))])
                << c.fen << " at " << squares.substr(i, 2);
        EXPECT_TRUE(PositionIsSane()) << c.fen;
    }
}

TEST(Fen, LeftoverPiecesCountAsTheirKind) {
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1"));
    EXPECT_EQ(2, Pos.Board[WhiteQueenCount]);
    EXPECT_EQ(-10, Pos.Board[WhitePieceUnits]);
    EXPECT_EQ(0, Pos.Board[WhitePawnCount]);
    EXPECT_EQ(Queen, Piece(9).Kind);
}

struct CastlingCase {
    const char* fen;
    int flags[6];  // WhiteKingMoved, BlackKingMoved, H1, A1, H8, A8
};

// clang-format off
constexpr CastlingCase CastlingCases[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", {0, 0, 0, 0, 0, 0}},
    {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1",    {1, 1, 1, 1, 1, 1}},
    {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1",   {0, 0, 0, 1, 1, 0}},
    {"r3k2r/8/8/8/8/8/8/R3K2R w qK - 0 1",   {0, 0, 0, 1, 1, 0}},
    {"4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1",    {0, 1, 0, 1, 1, 1}},  // rights without rooks dropped
    {"r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", {1, 0, 1, 1, 0, 0}},  // king not at home
    {"r3k2r/8/8/8/8/8/8/R3K2B w KQkq - 0 1", {0, 0, 1, 0, 0, 0}},  // not a rook on h1
};
// clang-format on

TEST(Fen, CastlingFlagsFollowTheRightsThatCanStillBeUsed) {
    for (const CastlingCase& c : CastlingCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(c.flags[i], Pos.Board[WhiteKingMoved + i]) << c.fen << " flag " << i;
    }
}

TEST(Fen, ClocksSideEnPassantAndMoveNumber) {
    struct Case {
        const char* fen;
        int side, ep, clock, moveNumber;
    };
    const Case cases[] = {
        {"4k3/8/8/8/4P3/8/8/4K3 b - e3 7 30", Black, Sq('e', 3), 7, 30},
        {"4k3/8/8/8/8/8/8/4K3 w - - 200 1", White, NoSquare, 127, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - -5 1", White, NoSquare, 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999999 1", White, NoSquare, 127, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - -", White, NoSquare, 0, 1},  // clocks may be left out
        {"  4k3/8/8/8/8/8/8/4K3\tw - - 3 ", White, NoSquare, 3, 1},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 0", Black, NoSquare, 0, 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 99999999999", White, NoSquare, 0, 1 << 20},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen));
        EXPECT_EQ(c.side, Pos.SideToMove) << c.fen;
        EXPECT_EQ(c.ep, Pos.EpSquare) << c.fen;
        EXPECT_EQ(c.clock, Pos.HalfmoveClock) << c.fen;
        EXPECT_EQ(c.moveNumber, GameMoveNumber()) << c.fen;
    }
    // The number goes on with the game, also when its oldest plies are dropped.
    ASSERT_TRUE(LoadFen("4k3/8/8/8/8/8/8/4K3 b - - 0 30"));
    for (const char* move : {"e8d8", "e1d1", "d8e8"}) MakeMove(*FindLegalMove(move));
    EXPECT_EQ(32, GameMoveNumber());
    ShiftHistory(2);
    EXPECT_EQ(32, GameMoveNumber());
}

TEST(Fen, RefusesMalformedAndImpossiblePositionsWithoutTouchingTheBoard) {
    // clang-format off
    const char* bad[] = {
        "", "   ", "garbage", "8/8/8/8/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/8 w - - 0 1",                          // no white king
        "4k3/8/8/8/8/8/8/3KK3 w - - 0 1",                       // two kings
        "4k3/8/8/8/8/8/8/4K2P w - - 0 1",                       // pawn on the first rank
        "3Pk3/8/8/8/8/8/8/4K3 w - - 0 1",                       // pawn on the last rank
        "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1",                // nine pawns
        "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",               // no number left for the queen
        "4k3/8/8/8/8/QQQQQQQQ/QQQQQQQQ/4K3 w - - 0 1",          // far too many pieces
        "4k3/8/8/8/8/8/8/4K3/8 w - - 0 1",                      // nine ranks
        "4k3/8/8/8/8/8/4K3 w - - 0 1",                          // seven ranks
        "4k4/8/8/8/8/8/8/4K3 w - - 0 1",                        // nine files
        "4k2/8/8/8/8/8/8/4K3 w - - 0 1",                        // seven files
        "4k3/8/8/8/8/8/8/4K3/ w - - 0 1",
        "4k3/8/8/8/8/8/8/4KX2 w - - 0 1",                       // unknown letter
        "4k3/8/8/8/8/8/8/4K09 w - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 x - - 0 1",                        // side
        "4k3/8/8/8/8/8/8/4K3 white - - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w KK - 0 1",                       // castling
        "4k3/8/8/8/8/8/8/4K3 w X - 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - e4 0 1",                       // en passant on a wrong rank
        "4k3/8/8/8/8/8/8/4K3 w - e6 0 1",                       // no pawn made the double step
        "4k3/8/8/8/4P3/8/8/4K3 w - e3 0 1",                     // the pawn's side is to move
        "4k3/8/8/8/4P3/4P3/8/4K3 b - e3 0 1",                   // the square passed is occupied
        "4k3/8/8/8/8/8/8/4K3 w - z9 0 1",
        "4k3/8/8/8/8/8/8/4K3 w - - x 1",                        // clocks
        "4k3/8/8/8/8/8/8/4K3 w - - 0 x",
        "4k3/8/8/8/8/8/8/4K3 w - - 0 1 extra",
        "4k3/8/8/8/8/8/8/4K3 w",
        "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1",                      // Black in check, White to move
        "8/8/8/8/8/8/8/3Kk3 w - - 0 1",                         // kings side by side
    };
    // clang-format on
    InitTables();
    SetInitialPosition();
    const PositionBlock before = Pos;
    for (const char* fen : bad) {
        std::string error;
        EXPECT_FALSE(SetPositionFromFen(fen, &error)) << fen;
        EXPECT_FALSE(error.empty()) << fen;
        EXPECT_EQ(0, std::memcmp(&before, &Pos, sizeof Pos)) << fen;
    }
    EXPECT_FALSE(SetPositionFromFen(std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1\0x", 31)));
}

TEST(Fen, WritesWhatItReads) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 99 1",
        "4k3/8/8/8/8/8/8/QQ2K3 b - - 0 1",
    };
    for (const char* fen : fens) {
        ASSERT_TRUE(LoadFen(fen));
        EXPECT_EQ(fen, PositionToFen());
    }
    // After moves the rights follow the flags and the pieces at home.
    ASSERT_TRUE(LoadFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
    MakeMove(FindMove("a1a8"));
    EXPECT_EQ("R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1", PositionToFen());
}

// Random bytes and damaged FENs: refused or accepted, never a crash, and an accepted
// position is sound and can be played from.
TEST(Fen, SurvivesArbitraryText) {
    InitTables();
    SetInitialPosition();
    std::mt19937 rng(42);
    std::string alphabet = "pnbrqkPNBRQK12345678/ wb-KQkqabcdefgh0123456789\t";
    alphabet += '\0';
    alphabet += '\xff';
    const std::string seeds[] = {
        Initial, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"};
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        if (round % 4 == 0) {
            const size_t length = rng() % 80;
            for (size_t i = 0; i < length; ++i) text += static_cast<char>(rng() % 256);
        } else {
            text = seeds[rng() % 4];
            for (int edits = 1 + rng() % 3; edits > 0; --edits) {
                const size_t at = rng() % (text.size() + 1);
                const char c = alphabet[rng() % alphabet.size()];
                switch (rng() % 3) {
                    case 0:
                        text.insert(at, 1, c);
                        break;
                    case 1:
                        if (at < text.size()) text.erase(at, 1);
                        break;
                    default:
                        if (at < text.size()) text[at] = c;
                        break;
                }
            }
        }
        std::string error;
        if (!SetPositionFromFen(text, &error)) {
            ASSERT_FALSE(error.empty());
            continue;
        }
        ++accepted;
        ASSERT_TRUE(PositionIsSane()) << text;
        const int side = Pos.SideToMove, waiting = side ^ 1;
        ASSERT_FALSE(
            SquareAttacked(side, waiting == White ? WhiteKingSquare() : BlackKingSquare(), true));
        const std::string fen = PositionToFen();
        ASSERT_TRUE(SetPositionFromFen(fen)) << fen;
        EXPECT_EQ(fen, PositionToFen());
        LegalMoves();
        EXPECT_EQ(0, GamePly);
    }
    EXPECT_GT(accepted, 200);  // the accepting path is exercised too
}

}  // namespace
