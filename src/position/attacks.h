// attacks.h: read-only square tests, attack detection and recognised draws.
#pragma once

#include "position/board.h"

inline bool OnBoard(int square) { return (square & OffBoard) == 0; }
inline bool IsEmpty(int square) { return OnBoard(square) && Pos.Board[square] == 0; }
inline bool PieceAt(int colour, int kind, int square) {
    if (!OnBoard(square)) return false;
    const PieceEntry& e = Pos.PieceList[Pos.Board[square] + 16];
    return e.Kind == kind && e.Colour == colour;  // kind first: it rejects empty squares too
}
inline int FileOf(int square) { return square % 16; }
inline int RankOf(int square) { return square / 16; }
inline bool IsEdgeSquare(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return f == 0 || f == 7 || r == 0 || r == 7;
}

// Is `square` attacked by a piece of `colour`? The king counts only when withKing is set.
bool SquareAttacked(int colour, int square, bool withKing);

// The last move left the mover's king attacked: it was illegal.
inline bool MoverKingAttacked() {
    return SquareAttacked(Pos.SideToMove, PieceSquare(-SideSign()), true);
}

// The side to move is in check (its king attacked, the enemy king counting).
inline bool SideToMoveInCheck() {
    return SquareAttacked(Pos.SideToMove ^ 1, PieceSquare(SideSign()), true);
}

// Would a plain move (IsPlainMove) from `from` to `to` by the side to move attack the
// opponent's king, its own king counting? The answer SideToMoveInCheck gives once the move
// is made, found without making it, for a position where the opponent's king stands on the
// board and is not attacked.
bool PlainMoveGivesCheck(int from, int to);

// Endings drawn whatever the search finds (bare kings, K+P v K blockades, lone minors).
bool RecognisedDraw();
