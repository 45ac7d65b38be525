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

constexpr char LetterOfKind[] = "?pnbrqk";  // by kind, in Black's case

// A move byte beyond the table names no square.
inline const char* NameOf(int square) { return square < 128 ? SquareNames[square] : "x"; }

}  // namespace

std::optional<int> SquareFromText(std::string_view text) {
    if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8')
        return std::nullopt;
    return 16 * (text[1] - '1') + (text[0] - 'a');
}

std::optional<TLetterPiece> PieceFromLetter(char letter) {
    const bool white = letter >= 'A' && letter <= 'Z';
    const char lower = white ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (int kind = Pawn; kind <= King; ++kind)
        if (lower == LetterOfKind[kind]) return TLetterPiece{kind, white ? White : Black};
    return std::nullopt;
}

char PieceLetter(int kind, int colour) {
    if (kind < Pawn || kind > King) return '?';
    const char letter = LetterOfKind[kind];
    return colour == White ? static_cast<char>(letter - 'a' + 'A') : letter;
}

std::optional<int> PromotionFromLetter(char letter) {
    const std::optional<TLetterPiece> piece = PieceFromLetter(letter);
    if (!piece || piece->Colour != Black || piece->Kind < Knight || piece->Kind > Queen)
        return std::nullopt;
    return piece->Kind;
}

std::string MoveToText(const TMove& move, TPromotionText promotion) {
    std::string text = NameOf(move.From);
    text += NameOf(move.To);
    if (promotion == TPromotionText::Omitted || !IsPromotion(move)) return text;
    // A byte that names no promotion piece stands for the default, a queen.
    const int piece = move.Promotion >= Knight && move.Promotion <= Queen ? move.Promotion : Queen;
    if (promotion == TPromotionText::Always || piece != Queen) text += PieceLetter(piece, Black);
    return text;
}

std::optional<TMoveEntry> FindLegalMove(std::string_view text) {
    if (text.size() < 4) return std::nullopt;
    const std::optional<int> from = SquareFromText(text.substr(0, 2));
    const std::optional<int> to = SquareFromText(text.substr(2, 2));
    if (!from || !to) return std::nullopt;
    // Anything but n, b or r, or no letter, makes a queen.
    const int promotion = PromotionFromLetter(text.size() > 4 ? text[4] : ' ').value_or(Queen);
    TMoveList list;
    GenerateMoves(list);
    for (const TMoveEntry& m : list) {
        if (m.From != *from || m.To != *to) continue;
        if (IsPromotion(m) && m.Promotion != promotion) continue;
        if (!IsLegalMove(m)) return std::nullopt;
        return m;
    }
    return std::nullopt;
}
