#include "position/attacks.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "position/bitboard.h"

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

namespace {

// The vector from a target to a piece, as the 0x88 difference piece - target + 119 (unique
// for every file and rank offset): the kinds that attack along it, and for the lines the
// ray (RayDirections) from the target towards the piece.
struct AttackVector {
    int8_t Ray;     // RayDirections index of the step from the target towards the piece
    uint8_t Kinds;  // bit (1 << kind)
};
constexpr auto AttackVectors = [] {
    std::array<AttackVector, 239> vectors{};
    const auto add = [&vectors](int difference, int ray, int kinds) {
        AttackVector& v = vectors[difference + 119];
        v.Ray = static_cast<int8_t>(ray);
        v.Kinds = static_cast<uint8_t>(v.Kinds | kinds);
    };
    for (int ray = 0; ray < 8; ++ray) {
        const int slider = IsLineRay(ray) ? Rook : Bishop;
        for (int n = 1; n <= 7; ++n)
            add(n * RayDirections[ray], ray,
                (1 << slider) | (1 << Queen) | (n == 1 ? 1 << King : 0));
    }
    for (int d : KnightOffsets) add(d, 0, 1 << Knight);
    return vectors;
}();

// The board scan, kept for targets off the board (inside the array): a knight step from
// there can still land on a real square.
bool ScanAttacks(int colour, int square, bool withKing) {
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

// Does a piece of `kind` (not a pawn) on `from` attack `target`? Only when its vector to
// the target suits its kind, and for a slider when none of `occupied` stands between.
inline bool PieceAttacks(int kind, int from, int target, Bitboard occupied) {
    const AttackVector& v = AttackVectors[from - target + 119];
    if (!(v.Kinds >> kind & 1)) return false;
    if (kind == Knight || kind == King) return true;
    const Bitboard between =
        Bitboards.Rays[target][v.Ray] & ~Bitboards.Rays[from][v.Ray] & ~SquareBit(from);
    return !(between & occupied);
}

// The side's pieces but its pawns that stand on a line or a knight step from the square.
// Most positions leave two or three such pieces to look at.
bool PieceListAttacks(int colour, int square, bool withKing) {
    const Bitboard reach = Bitboards.LineReach[square][ReachLines] |
                           Bitboards.LineReach[square][ReachDiagonals] |
                           Bitboards.KnightReach[square];
    const Bitboard occupied = AllPieces();
    for (Bitboard near = reach & Pos.Occupied[colour] & ~Pos.Pawns[colour]; near;
         near &= near - 1) {
        const int from = SquareOfBit(LowestBit(near));
        const int kind = PieceKindAt(from);
        if (kind == King && !withKing) continue;
        if (PieceAttacks(kind, from, square, occupied)) return true;
    }
    return false;
}

}  // namespace

bool SquareAttacked(int colour, int square, bool withKing) {
    // Squares outside the array are attacked by nothing (and must not be read around).
    if (square < 0 || square > 127) return false;

    // Pawns by their two squares.
    if (colour == White) {
        if (PieceAt(White, Pawn, square - 15) || PieceAt(White, Pawn, square - 17)) return true;
    } else {
        if (PieceAt(Black, Pawn, square + 17) || PieceAt(Black, Pawn, square + 15)) return true;
    }
    if (!OnBoard(square)) return ScanAttacks(colour, square, withKing);

    const bool attacked = PieceListAttacks(colour, square, withKing);
    assert(attacked == ScanAttacks(colour, square, withKing));
    return attacked;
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

bool PlainMoveGivesCheck(int from, int to) {
    const int us = Pos.SideToMove;
    const int king = PieceSquare(us == White ? -KingNumber : KingNumber);
    assert(OnBoard(king) && !SquareAttacked(us, king, true));
    const int kind = PieceKindAt(from);
    const Bitboard occupied = (AllPieces() & ~SquareBit(from)) | SquareBit(to);

    // The moved piece from its new square.
    if (kind == Pawn ? PawnAttackSet(us, SquareBit(to)) & SquareBit(king)
                     : PieceAttacks(kind, to, king, occupied))
        return true;

    // A slider of the mover's uncovered on the line from the king through the square left.
    const AttackVector& line = AttackVectors[from - king + 119];
    const int sliders = (1 << Rook) | (1 << Bishop);
    if (!(line.Kinds & sliders)) return false;
    const int nearest = NearestOnRay(king, line.Ray, occupied);
    // The moved piece itself may now stand first on the line: it was tested above.
    if (nearest < 0 || nearest == BitIndex(to)) return false;
    const int square = SquareOfBit(nearest);
    return PieceAt(us, IsLineRay(line.Ray) ? Rook : Bishop, square) || PieceAt(us, Queen, square);
}
