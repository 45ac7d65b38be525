// setup.h: the wiring of start-up and of a new game, shared by the protocols.
#pragma once

// The piece list, the history table and the evaluation's Black square tables; callers then
// set a position.
void InitTables();

// Start-up and "new": InitTables, the initial position and a fresh resign count.
void StartNewGame();
