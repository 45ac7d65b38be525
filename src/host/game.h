// game.h: the game cycle: the opponent's move, the engine's move and the draw announcements.
#pragma once

#include <optional>
#include <string_view>

#include "position/movegen.h"

// Plays one move for the side to move and sends it. With no legal move it sends the result
// line ("1-0 {White mates}", "0-1 {Black mates}", "1/2-1/2 {Stalemate}") and no move.
void EngineMove();

// Plays the move named by the line's start (FindLegalMove: a fifth "n", "b" or "r" picks an
// under-promotion). False, with nothing changed, when it names no legal move.
bool OpponentMove(std::string_view line);

// The book's move while the engine has searched at most five of its moves in this process.
std::optional<TMoveEntry> GameBookMove();

void AfterGameMove();    // after either side's move: announcements, then the position's key
void AnnounceGameEnd();  // repetition, fifty moves, insufficient material
