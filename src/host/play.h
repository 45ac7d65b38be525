// play.h: how the hosts run a search: the engine's search object and its signals, the
// request a game's settings make, a level's choice and wait, and the guard on a move.
#pragma once

#include <cstdint>
#include <optional>

#include "position/movegen.h"
#include "search/search.h"

extern TSearch* Search;  // the engine's one search object, made by CreateSearch
void CreateSearch();
void FreeSearch();

// The stop, ponder-hit and status signals of the engine's searches, set by the input thread.
// Never destroyed: the input thread may still set one while the process exits.
TSearchSignals& SearchSignals();

// A request under `plan` with the game's search settings, the engine's signals and
// `listener`; everything else as for one line at full strength.
TSearchRequest GameRequest(const TSearchPlan& plan, TSearchListener* listener);

// What RunSearch leaves: the move to play and how long it took, a level's wait included.
struct TSearchOutcome {
    TMoveEntry Move;
    const TSearchResult* Result;
    int64_t ElapsedMs;
};

// Whether a search plays at the game's level: games do, analysis is always at full strength.
bool SearchesAtLevel(bool analysis);

// Searches the current position (with at least one legal move). At a level
// (SearchesAtLevel) the level's budget and lines join the request, and the level chooses
// among the lines and takes a player's time: about as long as a full search would on that
// clock (none for an only move); a stop or the plan's hard limit ends the wait.
TSearchOutcome RunSearch(TSearchRequest& request, bool analysis);

// The move a host chose outside the search (the book's): itself when it is one of `legal`,
// else the first of them; nothing without legal moves.
std::optional<TMoveEntry> GuardMove(const TMoveList& legal, const TMoveEntry& move);
