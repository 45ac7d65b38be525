// setup.h: the wiring of start-up and of a new game, shared by the protocols.
#pragma once

// The piece list and the evaluation's Black square tables; callers then set a position.
void InitTables();

// A new game, for every protocol and at start-up: InitTables, the initial position, the
// search's new-game state (history), the resign count, no xboard force or edit mode, and the
// books asked again.
void StartNewGame();

// The transposition table and the evaluation's caches emptied: UCI's new game and "Clear
// Hash", and new weights, whose scores the caches must not give.
void ClearCaches();
