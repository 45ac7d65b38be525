// makemove.h: plays and takes back moves by block copy (copy-make).
#pragma once

#include "position/movegen.h"

// The move must be generated for this position. The halfmove clock stops at 127.
// At GamePly == MaxGamePly the stacks are full: MakeMove and MakeNullMove first drop the
// oldest ply (ShiftHistory(1)), so GamePly stays at MaxGamePly and every make still pairs
// with an unmake. Callers should keep room themselves (ShiftHistory before a search), as
// repetition checks lose the dropped ply.
void MakeMove(const TMove& move);
void UnmakeMove();  // at GamePly 0 there is nothing to take back: no change
void MakeNullMove();
