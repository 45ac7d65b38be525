#include "position/attacks.h"

namespace {

// Only the first piece met on the ray counts; a ray that leaves the board finds nothing.
bool SliderAttacks(int square, int colour, int direction, int kind1, int kind2) {
    for (int t = square + direction; OnBoard(t); t += direction) {
        if (Pos.Board[t] == 0) continue;
        const PieceEntry& e = Pos.PieceList[Pos.Board[t] + 16];
        return e.Colour == colour && (e.Kind == kind1 || e.Kind == kind2);
    }
    return false;
}

// Unprotected king and pawn against king, defender in front of the pawn: a blockade.
bool KingPawnBlockade() {
    const int wk = WhiteKingSquare(), bk = BlackKingSquare();
    const int wp = Pos.Board[WhitePawnCount], bp = Pos.Board[BlackPawnCount];
    const bool whiteToMove = Pos.SideToMove == White;
    if (wp == 0 && bp == 1) {
        if (!PieceAt(Black, Pawn, wk + 16)) return false;
        if (whiteToMove) return PieceAt(Black, King, wk + 32);
        return PieceAt(Black, King, wk + 33) || PieceAt(Black, King, wk + 31);
    }
    if (wp == 1 && bp == 0) {
        if (!PieceAt(White, Pawn, bk - 16)) return false;
        if (!whiteToMove) return PieceAt(White, King, bk - 32);
        return PieceAt(White, King, bk - 31) || PieceAt(White, King, bk - 33);
    }
    return false;
}

}  // namespace

bool SquareAttacked(int colour, int square, bool withKing) {
    // Squares outside the array are attacked by nothing (and must not be read around).
    if (square < 0 || square > 127) return false;

    // Cheap fixed squares first: pawns, then knights and (optionally) the king.
    if (colour == White) {
        if (PieceAt(White, Pawn, square - 15) || PieceAt(White, Pawn, square - 17)) return true;
    } else {
        if (PieceAt(Black, Pawn, square + 17) || PieceAt(Black, Pawn, square + 15)) return true;
    }
    for (int i = 0; i < 8; ++i) {
        if (PieceAt(colour, Knight, square + KnightOffsets[i])) return true;
        if (withKing && PieceAt(colour, King, square + KingOffsets[i])) return true;
    }

    for (int d : RookDirections)
        if (SliderAttacks(square, colour, d, Rook, Queen)) return true;
    for (int d : BishopDirections)
        if (SliderAttacks(square, colour, d, Bishop, Queen)) return true;
    return false;
}

bool RecognisedDraw() {
    const int wu = PieceUnits(White), bu = PieceUnits(Black);
    const int wp = Pos.Board[WhitePawnCount], bp = Pos.Board[BlackPawnCount];
    const int wk = WhiteKingSquare(), bk = BlackKingSquare();

    if (wu == NoPieceUnits && bu == NoPieceUnits) {
        if (wp == 0 && bp == 0) {
            if (!SquareAttacked(White, bk, true)) return true;
        } else if (KingPawnBlockade()) {
            return true;
        }
    }

    // Lone minor pieces at most, kings off the edge, nobody in check.
    return wp == 0 && bp == 0 && wu <= OneMinorUnits && bu <= OneMinorUnits && !IsEdgeSquare(wk) &&
           !IsEdgeSquare(bk) && !SquareAttacked(Black, wk, true) &&
           !SquareAttacked(White, bk, true);
}
