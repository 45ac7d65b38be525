// makemove.h: plays and takes back moves by block copy (copy-make): a make saves the block
// before it changes anything, and its unmake copies it back. Saving first, rather than
// storing the new block after the move, reads the block long after its last change instead
// of right after the make's narrow writes, which the processor cannot forward to wide reads.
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
