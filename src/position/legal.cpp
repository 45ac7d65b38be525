#include "position/legal.h"

#include "position/board.h"
#include "position/makemove.h"

bool IsLegalMove(const TMove& move) {
    if (GamePly >= MaxGamePly) return false;  // making it would drop the oldest ply
    MakeMove(move);
    TMoveList replies;
    GenerateCaptures(replies);
    UnmakeMove();
    return !replies.KingCaptured;
}

TMoveList LegalMoves() {
    TMoveList generated;
    GenerateMoves(generated);
    TMoveList legal;
    for (const TMoveEntry& m : generated)
        if (IsLegalMove(m)) legal.Moves[legal.Count++] = m;
    return legal;
}
