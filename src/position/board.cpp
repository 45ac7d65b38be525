/*
 * Holds the storage for the current position and its two per-ply stacks, with the routines that
 * blank, rebuild and trim them. The numbered piece list is the source from which the square sets
 * are recomputed. Both stacks are indexed by GamePly, so they are cleared and shifted together.
 */
#include "position/board.h"

#include <cassert>
#include <cstring>

#include "position/bitboard.h"
#include "position/fen.h"

PositionBlock Pos;
int GamePly = 0;
int GameStartPly = 0;
PositionBlock PositionHistory[MaxGamePly + 1];
int32_t KeyHistory[MaxGamePly + 1];

void ResetPieceList() {
    for (int k = -16; k <= 16; ++k) {
        PieceEntry& e = Piece(k);
        e.Kind = NoKind;
        e.Square = NoSquare;
        e.Colour = k >= 0 ? White : Black;
    }
    Piece(0).Colour = -1;
}

void SetInitialPosition() {
    // The call stands outside the assert so that the position is still set when NDEBUG removes
    // assertions.
    [[maybe_unused]] const bool set = SetPositionFromFen(InitialFen);
    assert(set);
}

PositionBlock EmptyBlock() {
    PositionBlock block{};
    for (int n = -16; n <= 16; ++n) {
        PieceEntry& e = block.PieceList[n + 16];
        e.Kind = NoKind;
        e.Square = NoSquare;
        e.Colour = static_cast<int8_t>(n > 0 ? White : n < 0 ? Black : -1);
    }
    // These cells hold units minus 16, so "no pieces" is -16; the zero left by the initialiser
    // would mean 16 units.
    block.Board[WhitePieceUnits] = block.Board[BlackPieceUnits] = NoPieceUnits - 16;
    block.SideToMove = White;
    block.EpSquare = NoSquare;
    return block;
}

void ComputeSquareSets(PositionBlock& block) {
    std::memset(block.Occupied, 0, sizeof block.Occupied);
    std::memset(block.Pawns, 0, sizeof block.Pawns);
    std::memset(block.KindSets, 0, sizeof block.KindSets);
    std::memset(block.OnBoard, 0, sizeof block.OnBoard);
    for (int n = -16; n <= 16; ++n) {
        const PieceEntry& e = block.PieceList[n + 16];
        // NoSquare (120) must be skipped: BitIndex would turn it into 60, the bit of e8.
        if (n == 0 || e.Square == NoSquare) continue;
        const int colour = n > 0 ? White : Black;
        block.Occupied[colour] |= SquareBit(e.Square);
        if (e.Kind == Pawn) block.Pawns[colour] |= SquareBit(e.Square);
        if (e.Kind >= Knight && e.Kind <= Queen)
            block.KindSets[e.Kind - Knight] |= SquareBit(e.Square);
        block.OnBoard[colour] |= OnBoardBit(n);
    }
}

void ClearHistoryStacks() {
    std::memset(PositionHistory, 0, sizeof PositionHistory);
    std::memset(KeyHistory, 0, sizeof KeyHistory);
}

void ShiftHistory(int plies) {
    if (plies <= 0) return;
    if (plies > GamePly) plies = GamePly;
    // Entry GamePly is kept too: at ply 10, dropping 4 moves entries 4..10, seven of them, to 0..6
    // and leaves GamePly at 6. The ranges can overlap, hence memmove.
    const int kept = GamePly - plies + 1;
    std::memmove(PositionHistory, PositionHistory + plies, kept * sizeof(PositionBlock));
    std::memmove(KeyHistory, KeyHistory + plies, kept * sizeof(int32_t));
    GamePly -= plies;
    GameStartPly += plies;
}
