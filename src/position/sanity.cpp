// The position's invariants, asserted after every make and unmake in Debug builds.
#include <cstring>
#include <initializer_list>

#include "position/board.h"
#include "position/keys.h"

namespace {

constexpr int FlagCells[] = {WhiteKingMoved,   BlackKingMoved,   WhiteRookH1Moved,
                             WhiteRookA1Moved, BlackRookH8Moved, BlackRookA8Moved};

// Piece numbers and squares agree both ways; counts, units and kings match the pieces.
bool PiecesAgree() {
    int counts[2][7] = {}, units[2] = {0, 0};
    for (int n = -16; n <= 16; ++n) {
        if (n == 0) continue;
        const PieceEntry& e = Piece(n);
        if (e.Colour != (n > 0 ? White : Black)) return false;
        if (e.Square == NoSquare) continue;
        if ((e.Square & OffBoard) || e.Square < 0 || Pos.Board[e.Square] != n) return false;
        if (e.Kind < Pawn || e.Kind > King) return false;
        ++counts[e.Colour][e.Kind];
        units[e.Colour] += KindUnits[e.Kind];
    }
    if (Piece(0).Colour != -1 || Piece(0).Square != NoSquare) return false;
    for (int sq = 0; sq < 128; ++sq) {
        if (sq & OffBoard) continue;
        const int n = Pos.Board[sq];
        if (n < -16 || n > 16) return false;
        if (n != 0 && Piece(n).Square != sq) return false;
    }
    for (int colour : {Black, White}) {
        for (int kind = Pawn; kind <= Queen; ++kind)
            if (Pos.Board[CountCell[colour][kind]] != counts[colour][kind]) return false;
        if (Pos.Board[UnitsCell[colour]] != units[colour] - 16 || counts[colour][King] != 1)
            return false;
    }
    return true;
}

// Castling flags are 0 or 1; a king whose flag is clear still stands at home. Off-board
// cells that hold neither a flag nor a counter stay zero.
bool CellsAgree() {
    for (int cell : FlagCells)
        if (Pos.Board[cell] != 0 && Pos.Board[cell] != 1) return false;
    if (Pos.Board[WhiteKingMoved] == 0 && WhiteKingSquare() != SqE1) return false;
    if (Pos.Board[BlackKingMoved] == 0 && BlackKingSquare() != SqE8) return false;
    for (int sq = 0; sq < 128; ++sq) {
        if (!(sq & OffBoard) || Pos.Board[sq] == 0) continue;
        bool used = false;
        for (int cell : FlagCells) used |= sq == cell;
        for (int colour : {Black, White}) {
            for (int kind = Pawn; kind <= Queen; ++kind) used |= sq == CountCell[colour][kind];
            used |= sq == UnitsCell[colour];
        }
        if (!used) return false;
    }
    return true;
}

// The side to move is a colour; an en-passant square lies behind a pawn of the side that
// just moved, on the rank its double step crossed; the clock is not negative.
bool StateAgrees() {
    if (Pos.SideToMove != White && Pos.SideToMove != Black) return false;
    if (Pos.HalfmoveClock < 0) return false;
    const int ep = Pos.EpSquare;
    if (ep == NoSquare) return true;
    if (ep < 0 || (ep & OffBoard)) return false;
    const bool whiteMoved = Pos.SideToMove == Black;
    if (ep / 16 != (whiteMoved ? 2 : 5) || Pos.Board[ep] != 0) return false;
    const int pawnSq = whiteMoved ? ep + 16 : ep - 16;
    const PieceEntry& pawn = Pos.PieceList[Pos.Board[pawnSq] + 16];
    return pawn.Kind == Pawn && pawn.Colour == (whiteMoved ? White : Black);
}

// The keys kept by make and unmake equal the keys computed from scratch.
bool KeysAgree() { return Pos.HashKey == ComputeHashKey() && Pos.PawnKey == ComputePawnKey(); }

// The square sets kept by make and unmake hold exactly the pieces of the piece list.
bool SquareSetsAgree() {
    PositionBlock computed = Pos;
    ComputeSquareSets(computed);
    return std::memcmp(&computed, &Pos, sizeof Pos) == 0;
}

}  // namespace

bool PositionIsSane() {
    return PiecesAgree() && CellsAgree() && StateAgrees() && KeysAgree() && SquareSetsAgree();
}
