// makemove.h: plays and takes back moves by block copy (copy-make).
#pragma once

#include "position/movegen.h"

void MakeMove(const TMoveEntry& move);  // the move must be generated for this position
void UnmakeMove();                      // never at GamePly 0
void MakeNullMove();
int CountLegalMoves();
