// legal.h: which generated moves are legal. A move is legal when the opponent cannot take
// the mover's king afterwards.
#pragma once

#include "position/movegen.h"

// Makes the move, looks for a king capture among the replies, takes the move back.
// The move must be generated for this position. The test needs room on the stacks for one
// more ply: with the stacks full (GamePly == MaxGamePly) every move counts as illegal, so
// callers keep room first.
bool IsLegalMove(const TMove& move);

// The legal moves of the position in generator order, with their ordering scores
// (none with the stacks full).
TMoveList LegalMoves();

// Both leave the position as found. GamePly must be below MaxGamePly.
bool HasLegalMove();
bool IsStalemate();  // not in check and no legal move
