#include "position/legal.h"

#include <cassert>

#include "position/attacks.h"
#include "position/board.h"
#include "position/makemove.h"

// Legal when no reply takes the mover's king: the attack test asks just that, without
// listing the replies (Debug builds list them too and compare).
bool IsLegalMove(const TMove& move) {
    if (GamePly >= MaxGamePly) return false;  // making it would drop the oldest ply
    MakeMove(move);
    const bool kingTaken = MoverKingAttacked();
#ifndef NDEBUG
    TMoveList replies;
    GenerateCaptures(replies);
    assert(replies.KingCaptured == kingTaken);
#endif
    UnmakeMove();
    return !kingTaken;
}

bool HasLegalMove() {
    TMoveList list;
    GenerateMoves(list);
    // No room to make a move: answer by the generator alone (the search never asks here).
    if (GamePly >= MaxGamePly) return list.Count > 0;
    for (const TMoveEntry& m : list)
        if (IsLegalMove(m)) return true;
    return false;
}

bool IsStalemate() { return !SideToMoveInCheck() && !HasLegalMove(); }

TMoveList LegalMoves() {
    TMoveList generated;
    GenerateMoves(generated);
    TMoveList legal;
    for (const TMoveEntry& m : generated)
        if (IsLegalMove(m)) legal.Moves[legal.Count++] = m;
    return legal;
}
