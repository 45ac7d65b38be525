// Legal-move and stalemate tests, by making each move and looking for a king capture.
#include "position/legal.h"

#include "position/board.h"
#include "position/movegen.h"
#include "search/search.h"

bool HasLegalMove() {
    TMoveList list;
    GenerateMoves(list);
    // No room to make a move: answer by the generator alone (the search never asks here).
    if (GamePly >= MaxGamePly) return list.Count > 0;
    for (const TMoveEntry& m : list)
        if (IsLegalMove(m)) return true;
    return false;
}

bool IsStalemate() {
    // In check exactly when the opponent, were it to move, could take the king.
    TMoveList replies;
    ToggleSide();
    GenerateMoves(replies);
    ToggleSide();
    if (replies.KingCaptured) return false;
    return !HasLegalMove();
}
