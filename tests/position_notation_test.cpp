/*
 * Checks the conversions between text and squares, pieces and moves, largely from tables of inputs
 * and expected results. Reading a move needs a loaded position, since the text is matched against
 * the legal moves there, and the lookup must leave Pos and GamePly as it found them. The other
 * tests load no position and work on their arguments alone. Where a conversion runs both ways, the
 * tests send a value through and expect the same one back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "host/setup.h"
#include "position_setup.h"

namespace {

constexpr const char* Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(Notation, SquareNamesTable) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "a1"}, {7, "h1"},  {16, "a2"}, {4, "e1"}, {116, "e8"}, {119, "h8"},
                 {8, "*"},  {120, "*"}, {9, "x"},   {15, "x"}, {127, "x"},  {24, "x"}};
    for (const auto& c : cases) EXPECT_STREQ(c.name, SquareNames[c.index]) << c.index;
    int onBoard = 0;
    // The fillers "*" and "x" are one character long, so counting two-character names counts the
    // real squares.
    for (int i = 0; i < 128; ++i) onBoard += std::string(SquareNames[i]).size() == 2;
    EXPECT_EQ(64, onBoard);
}

TEST(Notation, FindLegalMoveReadsSquaresAndPromotionLetter) {
    struct Case {
        const char* fen;
        const char* text;
        const char* found;  // nullptr: no move
        uint8_t kind;
        uint8_t promotion;
    };
    const char* promo = "3r1r1k/4P3/8/8/8/8/8/K7 w - - 0 1";
    // The e2 knight shields its king from the rook on e7, so it may not leave the file, while the
    // king itself may step aside.
    const char* pinned = "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1";
    // clang-format off
    const Case cases[] = {
        {Initial, "e2e4", "e2e4", MoveDoublePush, 0},
        {Initial, "g1f3 and more", "g1f3", MoveNormal, 0},
        {Initial, "g1f3q", "g1f3", MoveNormal, 0},     // a letter after a plain move is not read
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "e1g1", MoveCastle, 0},
        {promo, "e7e8q", "e7e8", MovePromotion, Queen},
        {promo, "e7e8n", "e7e8", MovePromotion, Knight},
        {promo, "e7e8b", "e7e8", MovePromotion, Bishop},
        {promo, "e7e8", "e7e8", MovePromotion, Queen},
        {promo, "e7e8k", "e7e8", MovePromotion, Queen},
        {promo, "e7d8r", "e7d8", MoveCapturePromotion, Rook},
        {pinned, "e1d1", "e1d1", MoveNormal, 0},
        {pinned, "e2c3", nullptr, 0, 0},              // generated, but leaves the king in check
        {Initial, "E2E4", nullptr, 0, 0},
        {Initial, "e9e4", nullptr, 0, 0},
        {Initial, "e2", nullptr, 0, 0},
        {Initial, "", nullptr, 0, 0},
        {Initial, "e7e5", nullptr, 0, 0},   // Black's move with White to move
        {Initial, "e2e5", nullptr, 0, 0},
        {Initial, "x*e4", nullptr, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        ASSERT_TRUE(LoadFen(c.fen));
        const PositionBlock before = Pos;
        const std::optional<TMoveEntry> m = FindLegalMove(c.text);
        // Testing legality must not leave a trace: a move tried on the board has to be taken back
        // completely.
        EXPECT_EQ(0, std::memcmp(&before, &Pos, sizeof Pos)) << c.text;
        EXPECT_EQ(0, GamePly);
        if (!c.found) {
            EXPECT_FALSE(m) << c.text;
            // There is no move to look into, so the checks below would read an empty optional.
            continue;
        }
        ASSERT_TRUE(m) << c.text;
        // Without a style argument MoveToText leaves out the promotion letter, so "e7e8q" comes
        // back as "e7e8" and the piece is checked separately.
        EXPECT_EQ(c.found, MoveToText(*m));
        EXPECT_EQ(c.kind, m->Kind) << c.text;
        EXPECT_EQ(c.promotion, m->Promotion) << c.text;
    }
}

TEST(Notation, MoveToTextNeverWritesAPromotionLetter) {
    TMoveEntry m{};
    m.From = 100;  // e7
    m.To = 116;    // e8
    m.Promotion = Knight;
    m.Kind = MovePromotion;
    EXPECT_EQ("e7e8", MoveToText(m));
    m.From = NoSquare;
    EXPECT_EQ('*', MoveToText(m)[0]);
    // 250 lies beyond the 128 names, and must give the filler "x" rather than a read past the
    // table.
    m.From = 250;  // no square at all
    EXPECT_EQ("xe8", MoveToText(m));
}

TEST(Notation, SquareFromTextReadsExactlyTwoCharacters) {
    for (int sq = 0; sq < 128; ++sq) {
        // Indices between the ranks, such as 8 and 24, carry filler names that cannot be read
        // back.
        if (sq & OffBoard) continue;
        EXPECT_EQ(sq, SquareFromText(SquareNames[sq])) << SquareNames[sq];
    }
    // Includes the nearest misses: "i" follows "h", the backquote precedes "a", and 0 and 9
    // enclose the ranks. The table's own fillers are refused too.
    const char* const bad[] = {"",   "e",  "e44", "e4 ", " e4", "E4",
                               "i4", "`4", "e0",  "e9",  "*",   "x"};
    for (const char* text : bad) EXPECT_FALSE(SquareFromText(text)) << '"' << text << '"';
}

TEST(Notation, PieceLettersBothWays) {
    const struct {
        char letter;
        int kind;
        int colour;
    } cases[] = {{'P', Pawn, White}, {'N', Knight, White}, {'B', Bishop, White},
                 {'R', Rook, White}, {'Q', Queen, White},  {'K', King, White},
                 {'p', Pawn, Black}, {'n', Knight, Black}, {'b', Bishop, Black},
                 {'r', Rook, Black}, {'q', Queen, Black},  {'k', King, Black}};
    for (const auto& c : cases) {
        const std::optional<TLetterPiece> piece = PieceFromLetter(c.letter);
        ASSERT_TRUE(piece) << c.letter;
        EXPECT_EQ(c.kind, piece->Kind) << c.letter;
        EXPECT_EQ(c.colour, piece->Colour) << c.letter;
        EXPECT_EQ(c.letter, PieceLetter(c.kind, c.colour));
    }
    // The explicit length 7 keeps the trailing zero character in the string; without it the text
    // would end before that character and leave it untested.
    for (char c : std::string("?xX1/ \0", 7)) EXPECT_FALSE(PieceFromLetter(c)) << int(c);
    // Kinds on either side of the valid range give "?", which PieceFromLetter refuses in turn.
    EXPECT_EQ('?', PieceLetter(NoKind, White));
    EXPECT_EQ('?', PieceLetter(King + 1, Black));

    const std::pair<char, int> promotions[] = {
        {'n', Knight}, {'b', Bishop}, {'r', Rook}, {'q', Queen}};
    for (auto [letter, kind] : promotions) EXPECT_EQ(kind, PromotionFromLetter(letter)) << letter;
    // Promotion letters are lower case only, and pawn and king are refused because no pawn becomes
    // one.
    for (char c : std::string("pkNQ ?")) EXPECT_FALSE(PromotionFromLetter(c)) << c;
}

// By default the letter is left out; UnderOnly writes it for knight, bishop and rook, Always for a
// queen too. A byte naming no possible piece counts as a queen, as it does in MakeMove, so King
// gives "e7e8" under UnderOnly and "e7e8q" under Always.
TEST(Notation, MoveToTextPromotionStyles) {
    struct Case {
        uint8_t kind;
        uint8_t promotion;
        const char* omitted;
        const char* underOnly;
        const char* always;
    };
    // clang-format off
    const Case cases[] = {
        {MovePromotion,        Queen,  "e7e8", "e7e8",  "e7e8q"},
        {MovePromotion,        Knight, "e7e8", "e7e8n", "e7e8n"},
        {MovePromotion,        Bishop, "e7e8", "e7e8b", "e7e8b"},
        {MoveCapturePromotion, Rook,   "e7e8", "e7e8r", "e7e8r"},
        {MovePromotion,        0,      "e7e8", "e7e8",  "e7e8q"},  // no piece named: a queen
        {MovePromotion,        King,   "e7e8", "e7e8",  "e7e8q"},
        {MoveNormal,           Knight, "e7e8", "e7e8",  "e7e8"},   // the byte means nothing here
    };
    // clang-format on
    for (const Case& c : cases) {
        // TMove takes the promotion before the kind, the reverse of Case. Both are bytes, so
        // swapping them would still compile.
        const TMove m{100, 116, c.promotion, c.kind};  // e7e8
        // The cast prints the promotion as a number; a uint8_t would be streamed as a raw
        // character.
        EXPECT_EQ(c.omitted, MoveToText(m)) << int(c.promotion);
        EXPECT_EQ(c.underOnly, MoveToText(m, TPromotionText::UnderOnly)) << int(c.promotion);
        EXPECT_EQ(c.always, MoveToText(m, TPromotionText::Always)) << int(c.promotion);
    }
}

TEST(Notation, IsNumberChar) {
    for (char c : std::string("0123456789-")) EXPECT_TRUE(IsNumberChar(c)) << c;
    // A minus sign counts as part of a number but a plus does not. The length 6 again keeps the
    // zero character in the test.
    for (char c : std::string("+ .a/\0", 6)) EXPECT_FALSE(IsNumberChar(c)) << int(c);
}

}  // namespace
