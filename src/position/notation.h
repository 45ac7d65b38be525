// notation.h: the text of squares, pieces and coordinate moves (e2e4), written and read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "position/movegen.h"

extern const char* const SquareNames[128];

// The square named by exactly two characters a1..h8; nothing for any other text.
std::optional<int> SquareFromText(std::string_view text);

// A piece as FEN letters name it: PNBRQK for White, pnbrqk for Black.
struct TLetterPiece {
    int Kind;
    int Colour;
};
std::optional<TLetterPiece> PieceFromLetter(char letter);
char PieceLetter(int kind, int colour);  // '?' for a kind that is no piece

// The piece a promotion letter n, b, r or q names; nothing for any other character.
std::optional<int> PromotionFromLetter(char letter);

// Whether a promotion's text ends in its piece letter. xboard reads four characters as a
// queen, so its "move" line names an under-promotion only; long algebraic (UCI, perft
// divide) always names the piece.
enum class TPromotionText : uint8_t { Omitted, UnderOnly, Always };

// Two squares, then perhaps a promotion letter: "e2e4", "e7e8q". A square byte that names
// no square is written as its SquareNames entry, or "x" beyond the table.
std::string MoveToText(const TMove& move, TPromotionText promotion = TPromotionText::Omitted);

// The legal move named by coordinate text read from its start: two squares, and for a
// promotion a letter n, b or r (anything else, or none, makes a queen); what follows is not
// read. Nothing when the text names no legal move. Needs room on the stacks for one ply.
std::optional<TMoveEntry> FindLegalMove(std::string_view text);

inline bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }
