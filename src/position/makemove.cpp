#include "position/makemove.h"

#include <cassert>
#include <cstring>

#include "position/bitboard.h"
#include "position/board.h"
#include "position/keys.h"
#include "position/placement.h"

namespace {

constexpr int MaxHalfmoveClock = 127;  // the clock is a signed byte: it stops, never wraps

// Takes a piece's terms out of both keys, or puts them back in.
inline void ToggleKeys(int number, int square) {
    const PieceEntry& e = Piece(number);
    Pos.HashKey ^= KeyElement(square, e.Colour, e.Kind);
    Pos.PawnKey ^= PawnKeyTerm(number, square, e.Colour, e.Kind);
}

// A capture: the piece leaves the board and the keys, and the clock starts again. Kept out
// of MakeMove's body, which stays small for the quiet moves that make most of its calls.
[[gnu::noinline]] void CapturePiece(int square) {
    Pos.HalfmoveClock = 0;
    const int number = Pos.Board[square];
    assert(number != 0);
    ToggleKeys(number, square);
    RemovePiece(Pos, square);
    // A king keeps its term in the pawn key, at NoSquare.
    const PieceEntry& e = Piece(number);
    Pos.PawnKey ^= PawnKeyTerm(number, NoSquare, e.Colour, e.Kind);
}

// Moves a piece with its key terms.
inline void MoveWithKeys(int from, int to) {
    const int number = Pos.Board[from];
    assert(number != 0);
    ToggleKeys(number, from);
    MovePiece(Pos, from, to);
    ToggleKeys(number, to);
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
    if (kind == MoveEnPassant) CapturePiece(whiteMoves ? to - 16 : to + 16);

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
        CapturePiece(to);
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
        if (rookFrom != NoSquare) MoveWithKeys(rookFrom, rookTo);
    } else if (kind == MoveDoublePush) {
        Pos.EpSquare = static_cast<int8_t>(whiteMoves ? to - 16 : to + 16);
    }

    const int mover = Pos.Board[from];
    assert(mover != 0);
    ToggleKeys(mover, from);
    MovePiece(Pos, from, to);
    if (kind == MovePromotion || kind == MoveCapturePromotion) {
        // A kind no pawn can become would leave the counters wrong: it becomes a queen.
        int promotion = move.Promotion;
        if (promotion < Knight || promotion > Queen) promotion = Queen;
        PromotePiece(Pos, to, promotion);
    }
    ToggleKeys(mover, to);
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
