// Legal-move and stalemate tests, by making each move and looking for a king capture.
#include <cstring>

#include "position/board.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/search.h"

bool HasLegalMove() {
    GenerateMoves();
    const int count = MoveCount;
    // No room to make a move: answer by the generator alone (the search never asks here).
    if (GamePly >= MaxGamePly) return count > 0;
    TMoveEntry list[MaxMoves];
    std::memcpy(list, MoveList, count * sizeof(TMoveEntry));
    for (int i = 0; i < count; ++i) {
        MakeMove(list[i]);
        GenerateCaptures();
        const bool legal = !KingCaptured;
        UnmakeMove();
        if (legal) return true;
    }
    return false;
}

bool IsStalemate() {
    // In check exactly when the opponent, were it to move, could take the king.
    ToggleSide();
    GenerateMoves();
    ToggleSide();
    if (KingCaptured) return false;
    return !HasLegalMove();
}
