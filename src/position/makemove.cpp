#include "position/makemove.h"

#include <cassert>
#include <cstring>

#include "position/bitboard.h"
#include "position/board.h"
#include "position/keys.h"

namespace {

constexpr int MaxHalfmoveClock = 127;  // the clock is a signed byte: it stops, never wraps

// clang-format off
constexpr int PawnCountCell[2] = {BlackPawnCount, WhitePawnCount};
constexpr int UnitsCell[2]     = {BlackPieceUnits, WhitePieceUnits};
// Cell of the count of each kind, per colour; 0 for kinds without a count cell.
constexpr int KindCountCell[2][7] = {
    {0, BlackPawnCount, BlackKnightCount, BlackBishopCount, BlackRookCount, BlackQueenCount, 0},
    {0, WhitePawnCount, WhiteKnightCount, WhiteBishopCount, WhiteRookCount, WhiteQueenCount, 0},
};
constexpr int KindUnits[7] = {0, 0, 1, 1, 2, 3, 0};
// clang-format on

// Takes a piece's terms out of both keys, or puts them back in.
inline void ToggleKeys(int number, int square) {
    const PieceEntry& e = Piece(number);
    Pos.HashKey ^= KeyElement(square, e.Colour, e.Kind);
    Pos.PawnKey ^= PawnKeyTerm(number, square, e.Colour, e.Kind);
}

// The square set a piece of this kind is kept in beside Occupied: Pawns, or KindSets for
// knights to queens; none for a king.
inline uint64_t* SetOfKind(int colour, int kind) {
    if (kind == Pawn) return &Pos.Pawns[colour];
    return kind >= Knight && kind <= Queen ? &Pos.KindSets[kind - Knight] : nullptr;
}

// Moves the board, piece list and square sets; the callers keep the keys.
inline void MovePiece(int from, int to) {
    const int number = Pos.Board[from];
    Pos.Board[to] = static_cast<int8_t>(number);
    Pos.Board[from] = 0;
    PieceEntry& e = Piece(number);
    e.Square = static_cast<int8_t>(to);
    if (number != 0) {
        const uint64_t change = SquareBit(from) | SquareBit(to);
        const int colour = number > 0 ? White : Black;
        Pos.Occupied[colour] ^= change;
        if (uint64_t* set = SetOfKind(colour, e.Kind)) *set ^= change;
    }
}

// A capture: the piece leaves the board but keeps its kind.
inline void RemovePiece(int square) {
    Pos.HalfmoveClock = 0;
    const int number = Pos.Board[square];
    PieceEntry& e = Piece(number);
    if (number != 0 && e.Kind != King) {
        const int c = e.Colour;
        Pos.Board[KindCountCell[c][e.Kind]]--;
        Pos.Board[UnitsCell[c]] -= static_cast<int8_t>(KindUnits[e.Kind]);
    }
    if (number != 0) {
        ToggleKeys(number, square);
        const int colour = number > 0 ? White : Black;
        const uint64_t kept = ~SquareBit(square);
        Pos.Occupied[colour] &= kept;
        if (uint64_t* set = SetOfKind(colour, e.Kind)) *set &= kept;
        Pos.OnBoard[colour] &= ~OnBoardBit(number);
        e.Square = NoSquare;
        // A king keeps its term in the pawn key, at NoSquare.
        Pos.PawnKey ^= PawnKeyTerm(number, NoSquare, e.Colour, e.Kind);
    }
    Pos.Board[square] = 0;
}

// A plain assignment of the whole block compiles to a string move, slow to start for its
// size; two halves each compile to a few wide moves.
inline void CopyBlock(PositionBlock& to, const PositionBlock& from) {
    constexpr size_t half = sizeof(PositionBlock) / 2;
    auto* destination = reinterpret_cast<unsigned char*>(&to);
    const auto* source = reinterpret_cast<const unsigned char*>(&from);
    std::memcpy(destination, source, half);
    std::memcpy(destination + half, source + half, sizeof(PositionBlock) - half);
}

// At the top of the stacks the oldest ply is dropped, so that every make still has its
// own entry and pairs with an unmake.
inline void MakeRoomForOnePly() {
    if (GamePly >= MaxGamePly) ShiftHistory(GamePly - MaxGamePly + 1);
}

}  // namespace

void MakeMove(const TMove& move) {
    const int from = move.From, to = move.To, kind = move.Kind;
    MakeRoomForOnePly();
    CopyBlock(PositionHistory[GamePly], Pos);
    ++GamePly;
    Pos.EpSquare = NoSquare;
    if (PieceKindAt(from) == Pawn)
        Pos.HalfmoveClock = 0;
    else if (Pos.HalfmoveClock < MaxHalfmoveClock)
        ++Pos.HalfmoveClock;

    const bool whiteMoves = Pos.SideToMove == White;
    const bool material = kind == MoveCapture || kind == MoveCapturePromotion ||
                          kind == MovePromotion || kind == MoveEnPassant;
    if (material) Pos.PawnKey ^= PawnMaterialKey();
    if (kind == MoveEnPassant) RemovePiece(whiteMoves ? to - 16 : to + 16);

    // Castling flags follow the from-square alone; the hash key trades the old rights' term
    // for the new one.
    int flagCell = 0;
    // clang-format off
    switch (from) {
        case SqE1: flagCell = WhiteKingMoved; break;
        case SqE8: flagCell = BlackKingMoved; break;
        case SqH1: flagCell = WhiteRookH1Moved; break;
        case SqA1: flagCell = WhiteRookA1Moved; break;
        case SqH8: flagCell = BlackRookH8Moved; break;
        case SqA8: flagCell = BlackRookA8Moved; break;
        default: break;
    }
    // clang-format on
    if (flagCell != 0) {
        const int32_t before = CastlingKey();
        Pos.Board[flagCell] = 1;
        Pos.HashKey ^= before ^ CastlingKey();
    }

    if (kind == MoveCapture || kind == MoveCapturePromotion) {
        RemovePiece(to);
    } else if (kind == MoveCastle) {
        int rookFrom = NoSquare, rookTo = NoSquare;
        switch (to) {
            case SqC1:
                rookFrom = SqA1, rookTo = SqD1;
                break;
            case SqG1:
                rookFrom = SqH1, rookTo = SqF1;
                break;
            case SqC8:
                rookFrom = SqA8, rookTo = SqD8;
                break;
            case SqG8:
                rookFrom = SqH8, rookTo = SqF8;
                break;
            default:
                break;
        }
        if (rookFrom != NoSquare) {
            const int rook = Pos.Board[rookFrom];
            if (rook != 0) ToggleKeys(rook, rookFrom);
            MovePiece(rookFrom, rookTo);
            if (rook != 0) ToggleKeys(rook, rookTo);
        }
    } else if (kind == MoveDoublePush) {
        Pos.EpSquare = static_cast<int8_t>(whiteMoves ? to - 16 : to + 16);
    }

    const int mover = Pos.Board[from];
    if (mover != 0) ToggleKeys(mover, from);
    MovePiece(from, to);

    if (kind == MovePromotion || kind == MoveCapturePromotion) {
        PieceEntry& e = Piece(Pos.Board[to]);
        const int c = e.Colour;
        // A kind no pawn can become would leave the counters wrong: it becomes a queen.
        int promotion = move.Promotion;
        if (promotion < Knight || promotion > Queen) promotion = Queen;
        Pos.Board[PawnCountCell[c]]--;
        Pos.Board[KindCountCell[c][promotion]]++;
        Pos.Board[UnitsCell[c]] += static_cast<int8_t>(KindUnits[promotion]);
        e.Kind = static_cast<int8_t>(promotion);
        if (mover != 0) {
            const int colour = mover > 0 ? White : Black;
            *SetOfKind(colour, Pawn) &= ~SquareBit(to);
            *SetOfKind(colour, promotion) |= SquareBit(to);
        }
    }
    if (mover != 0) ToggleKeys(mover, to);
    if (material) Pos.PawnKey ^= PawnMaterialKey();

    ToggleSide();
    assert(PositionIsSane());
}

void UnmakeMove() {
    if (GamePly <= 0) return;  // nothing to take back
    --GamePly;
    CopyBlock(Pos, PositionHistory[GamePly]);
    assert(PositionIsSane());
}

void MakeNullMove() {
    MakeRoomForOnePly();
    CopyBlock(PositionHistory[GamePly], Pos);
    ++GamePly;
    ToggleSide();
    Pos.EpSquare = NoSquare;
    assert(PositionIsSane());
}
