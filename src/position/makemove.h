// makemove.h: plays and takes back moves by block copy (copy-make).
#pragma once

#include "position/movegen.h"

// The move must be generated for this position. The halfmove clock stops at 127.
// At GamePly == MaxGamePly the stacks are full: MakeMove and MakeNullMove first drop the
// oldest ply (ShiftHistory(1)), so GamePly stays at MaxGamePly and every make still pairs
// with an unmake. Callers should keep room themselves (ShiftHistory before a search), as
// repetition checks lose the dropped ply.
void MakeMove(const TMoveEntry& move);
void UnmakeMove();  // at GamePly 0 there is nothing to take back: no change
void MakeNullMove();
int CountLegalMoves();

// Does the move keep the mover's king out of capture? Makes and takes it back.
bool IsLegalMove(
    const TMoveEntry& move);  // leaves MoveList holding the last GenerateCaptures result
