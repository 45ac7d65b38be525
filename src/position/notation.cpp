#include "position/notation.h"

#include "position/board.h"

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

}  // namespace

std::string MoveToText(const TMoveEntry& move) {
    std::string text = NameOf(move.From);
    text += NameOf(move.To);
    return text;
}

void TextToMove(std::string_view text, TMoveEntry& out) {
    out.From = NoSquare;
    int from = NoSquare, to = NoSquare;
    if (text.size() >= 4) {
        const std::string_view fromText = text.substr(0, 2), toText = text.substr(2, 2);
        for (int i = 0; i < NoSquare; ++i) {
            if (fromText == SquareNames[i]) from = i;
            if (toText == SquareNames[i]) to = i;
        }
    }
    GenerateMoves();
    if (from == NoSquare || to == NoSquare) return;
    for (int i = 0; i < MoveCount; ++i) {
        if (MoveList[i].From == from && MoveList[i].To == to) {
            out = MoveList[i];
            return;
        }
    }
}
