#include "position/notation.h"

#include "position/board.h"
#include "position/legal.h"

// clang-format off
const char* const SquareNames[128] = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "*", "x", "x", "x", "x", "x", "x", "x",
    "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "x", "x", "x", "x", "x", "x", "x", "x",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "x", "x", "x", "x", "x", "x", "x", "x",
    "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4", "x", "x", "x", "x", "x", "x", "x", "x",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5", "x", "x", "x", "x", "x", "x", "x", "x",
    "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6", "x", "x", "x", "x", "x", "x", "x", "x",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "x", "x", "x", "x", "x", "x", "x", "x",
    "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8", "*", "x", "x", "x", "x", "x", "x", "x",
};
// clang-format on

namespace {

// A move byte beyond the table names no square.
inline const char* NameOf(int square) { return square < 128 ? SquareNames[square] : "x"; }

int SquareFromText(std::string_view text) {
    for (int i = 0; i < NoSquare; ++i)
        if (text == SquareNames[i]) return i;
    return NoSquare;
}

// The piece a pawn becomes: n, b or r under-promote; anything else, or no letter, is a queen.
int PromotionFromLetter(char letter) {
    switch (letter) {
        case 'n':
            return Knight;
        case 'b':
            return Bishop;
        case 'r':
            return Rook;
        default:
            return Queen;
    }
}

}  // namespace

std::string MoveToText(const TMove& move) {
    std::string text = NameOf(move.From);
    text += NameOf(move.To);
    return text;
}

std::optional<TMoveEntry> FindLegalMove(std::string_view text) {
    if (text.size() < 4) return std::nullopt;
    const int from = SquareFromText(text.substr(0, 2)), to = SquareFromText(text.substr(2, 2));
    if (from == NoSquare || to == NoSquare) return std::nullopt;
    const int promotion = PromotionFromLetter(text.size() > 4 ? text[4] : ' ');
    TMoveList list;
    GenerateMoves(list);
    for (const TMoveEntry& m : list) {
        if (m.From != from || m.To != to) continue;
        if (IsPromotion(m) && m.Promotion != promotion) continue;
        if (!IsLegalMove(m)) return std::nullopt;
        return m;
    }
    return std::nullopt;
}
