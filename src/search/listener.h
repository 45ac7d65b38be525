// listener.h: what the search tells its host. Each protocol implements the listener and
// sets it on the search; without one (bench, tests) the search is silent.
#pragma once

#include <cstdint>

#include "position/movegen.h"
#include "search/pv.h"

// One thinking line: the state of the search when a new best root move raised the score
// inside the window, or, for the final line, when a search stopped on time.
struct TThinkingLine {
    int32_t Depth;           // the iteration
    int32_t Score;           // centipawns from the side to move at the root
    int32_t ElapsedSeconds;  // whole seconds, as the time control counts them
    int64_t ElapsedMillis;   // the same span in milliseconds
    int64_t Nodes;           // root, full-width and quiescence nodes of this search
    const TPvLine& Pv;       // the moves from the root, and how the line ends
};

// Where the search is, when the host asks (xboard's "." in analysis).
struct TSearchStatus {
    int64_t ElapsedMillis;
    int64_t Nodes;
    int32_t Depth;       // the iteration
    int32_t MovesLeft;   // root moves still to search in this iteration
    int32_t MovesTotal;  // root moves of the iteration
    TMove Move;          // the root move being searched
};

// Called on the searching thread, between nodes; the calls must not touch the position.
class TSearchListener {
   public:
    virtual ~TSearchListener() = default;
    virtual void Thinking(const TThinkingLine& line) = 0;
    // The search stopped on time: the line of the iteration cut short, with the last score
    // and pv reported.
    virtual void FinalLine(const TThinkingLine& line) = 0;
    // Sent after the final line when the resign rule fires; the move is still chosen.
    virtual void Resign() = 0;
    // The search is over and this is its move: legal whenever the position has one.
    virtual void BestMove(const TMoveEntry& move) = 0;
    // The answer to StatusRequested; a host that never asks need not answer.
    virtual void Status(const TSearchStatus&) {}
};
