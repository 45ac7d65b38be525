#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "position/attacks.h"
#include "position/makemove.h"
#include "position_setup.h"

namespace {

constexpr const char* Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct AttackCase {
    const char* fen;
    int colour;
    int square;
    bool withKing;
    bool attacked;
};

// Squares as 0x88 numbers: 16 * rank + file.
constexpr int Sq(char file, int rank) { return 16 * (rank - 1) + (file - 'a'); }

// clang-format off
constexpr AttackCase AttackCases[] = {
    {Initial, White, Sq('e', 3), false, true},    // pawns d2 and f2
    {Initial, Black, Sq('e', 1), true, false},
    {Initial, Black, Sq('d', 6), false, true},    // pawns c7 and e7
    {Initial, White, Sq('a', 3), false, true},    // knight b1
    {Initial, White, Sq('e', 4), false, false},
    // A king attacks its neighbours only when kings count.
    {"k7/8/8/8/8/8/8/K7 w - - 0 1", White, Sq('b', 2), false, false},
    {"k7/8/8/8/8/8/8/K7 w - - 0 1", White, Sq('b', 2), true, true},
    // Only the first piece on a ray counts.
    {"k7/8/8/8/8/8/P7/R3K3 w - - 0 1", White, Sq('a', 3), false, false},
    {"k7/8/8/8/8/p7/8/Q3K3 w - - 0 1", White, Sq('a', 3), false, true},
    {"k7/8/8/8/8/p7/8/Q3K3 w - - 0 1", White, Sq('a', 4), false, false},
    {"1k6/8/8/8/8/8/8/Q3K3 w - - 0 1", White, Sq('h', 8), false, true},  // long diagonal
    {"k7/8/8/8/8/8/8/B3K3 w - - 0 1", White, Sq('a', 5), false, false},  // bishops stay diagonal
    // Rays stop at the board's edge: no wrap from the h-file to the a-file.
    {"k7/8/8/8/8/8/8/4K2R w - - 0 1", White, Sq('a', 2), false, false},
    {"k7/8/8/8/8/8/8/4K2R w - - 0 1", White, Sq('h', 8), false, true},
};
// clang-format on

TEST(Attacks, SquareAttackedTable) {
    for (const AttackCase& c : AttackCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        EXPECT_EQ(c.attacked, SquareAttacked(c.colour, c.square, c.withKing))
            << c.fen << " square " << c.square << " colour " << c.colour;
    }
}

TEST(Attacks, SquaresOutsideTheArrayAreNeverAttacked) {
    ASSERT_TRUE(LoadFen(Initial));
    for (int square : {-200, -1, 128, 1000})
        for (int colour : {White, Black}) EXPECT_FALSE(SquareAttacked(colour, square, true));
}

TEST(Attacks, EmptyAndOffBoardSquaresHoldNoPiece) {
    ASSERT_TRUE(LoadFen(Initial));
    for (int kind = NoKind; kind <= King; ++kind)
        for (int colour : {Black, White}) {
            EXPECT_FALSE(PieceAt(colour, kind, Sq('e', 4)));
            EXPECT_FALSE(PieceAt(colour, kind, 8));
            EXPECT_FALSE(PieceAt(colour, kind, NoSquare));
        }
    EXPECT_TRUE(PieceAt(White, Bishop, Sq('c', 1)));
}

struct DrawCase {
    const char* fen;
    bool drawn;
};

// clang-format off
constexpr DrawCase DrawCases[] = {
    {Initial, false},
    {"8/8/8/8/8/8/8/K6k w - - 0 1", true},             // bare kings, wherever they stand
    {"8/8/8/3k4/8/3K4/8/8 b - - 0 1", true},
    // King and pawn against king, defender in front of the pawn.
    {"8/8/8/8/8/4k3/4p3/4K3 w - - 0 1", true},         // pawn's king straight behind, defender to move
    {"8/8/8/8/8/4k3/4p3/4K3 b - - 0 1", false},
    {"8/8/8/8/8/3k4/4p3/4K3 b - - 0 1", true},         // diagonally behind, pawn's side to move
    {"8/8/8/8/8/5k2/4p3/4K3 b - - 0 1", true},
    {"8/8/8/4k3/4P3/4K3/8/8 b - - 0 1", true},
    {"8/8/8/4k3/4P3/4K3/8/8 w - - 0 1", false},
    {"8/8/8/4k3/4P3/3K4/8/8 w - - 0 1", true},
    {"8/8/8/4k3/4P3/5K2/8/8 w - - 0 1", true},
    {"8/8/8/4k3/8/4P3/4K3/8 b - - 0 1", false},         // defender not in front of the pawn
    // Lone minor pieces, kings off the edge and not in check.
    {"7b/8/8/2k5/4K3/8/8/N7 w - - 0 1", true},
    {"7b/8/8/2k5/7K/8/8/N7 w - - 0 1", false},          // White's king on the edge
    {"8/8/8/2k5/4K3/8/8/NN6 w - - 0 1", false},          // two knights
    {"8/8/8/2k5/4K3/8/8/R7 w - - 0 1", false},           // a rook
    {"8/8/8/2k5/4K3/8/8/1b6 w - - 0 1", false},          // White in check from the bishop
    {"8/8/8/2k5/4K3/8/P7/N7 w - - 0 1", false},          // a pawn besides the knight
};
// clang-format on

TEST(Attacks, RecognisedDrawTable) {
    for (const DrawCase& c : DrawCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        EXPECT_EQ(c.drawn, RecognisedDraw()) << c.fen;
    }
}

// A plain move's check as the search judges it unmade, against the move made: `checks` the
// moves of `fen` that give check, in listing order.
struct GivesCheckCase {
    const char* fen;
    const char* checks;
};

// clang-format off
const GivesCheckCase GivesCheckCases[] = {
    // Every knight move uncovers the rook; the kings' moves do not check.
    {"4k3/8/8/8/4N3/8/8/4R2K w - - 0 1", "e4g5 e4c3 e4f6 e4d2 e4d6 e4f2 e4c5 e4g3"},
    {"4r2k/8/8/8/4n3/8/8/4K3 b - - 0 1", "e4g5 e4c3 e4f6 e4d2 e4d6 e4f2 e4c5 e4g3"},
    // A pawn that moves along the rook's file keeps it covered, by one step or two.
    {"4k3/8/8/8/4P3/8/8/K3R3 w - - 0 1", ""},
    {"4k3/8/8/8/8/8/4P3/K3R3 w - - 0 1", ""},
    // A pawn's push, and a king beside the other king.
    {"8/8/3k4/8/4P3/8/8/K7 w - - 0 1", "e4e5"},
    {"8/8/8/3k4/8/4K3/8/8 w - - 0 1", "e3e4 e3d4"},
};
// clang-format on

bool GivesCheckMade(const TMove& move) {
    MakeMove(move);
    const bool check = SideToMoveInCheck();
    UnmakeMove();
    return check;
}

TEST(Attacks, PlainMoveGivesCheckTable) {
    for (const GivesCheckCase& c : GivesCheckCases) {
        ASSERT_TRUE(LoadFen(c.fen));
        TMoveList list;
        GenerateMoves(list);
        std::string checks;
        for (const TMoveEntry& m : list) {
            if (!IsPlainMove(m)) continue;
            const bool check = PlainMoveGivesCheck(m.From, m.To);
            EXPECT_EQ(GivesCheckMade(m), check) << c.fen << " " << MoveToText(m);
            if (!check) continue;
            // Appended in two steps: GCC 12's LTO build takes `" " + text` here for an overflow.
            if (!checks.empty()) checks += ' ';
            checks += MoveToText(m);
        }
        EXPECT_EQ(c.checks, checks) << c.fen;
    }
}

// Every plain move of the evaluation reference positions (openings to promoted endings)
// whose opponent's king stands unattacked.
TEST(Attacks, PlainMoveGivesCheckAgreesWithTheMoveMade) {
    const std::vector<std::string> fens = ReferenceFens();
    ASSERT_FALSE(fens.empty()) << "tests/data/eval_reference.fen";
    int positions = 0, checks = 0;
    for (const std::string& fen : fens) {
        ASSERT_TRUE(LoadFen(fen.c_str()));
        const int king = PieceSquare(-SideSign());
        if (!OnBoard(king) || SquareAttacked(Pos.SideToMove, king, true)) continue;
        ++positions;
        TMoveList list;
        GenerateMoves(list);
        for (const TMoveEntry& m : list) {
            if (!IsPlainMove(m)) continue;
            const bool check = PlainMoveGivesCheck(m.From, m.To);
            checks += check;
            ASSERT_EQ(GivesCheckMade(m), check) << fen << " " << MoveToText(m);
        }
    }
    EXPECT_GT(positions, 5000);
    EXPECT_GT(checks, 1000);
}

}  // namespace
