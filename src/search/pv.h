// pv.h: the principal variation of the search, kept per node depth as moves. A node that
// finds a better move puts it in front of its child's line; the root's line is the one
// reported.
#pragma once

#include <cstdint>
#include <cstring>

#include "position/movegen.h"

// Node depths run from MinTableDepth to MaxTableDepth (search.h); one row for each.
constexpr int PvRows = 256;
constexpr int PvCapacity = PvRows;  // no line is longer than the depths it spans

// How a line ends when it ends before the horizon: a repetition, or a table cut-off with an
// exact score or a bound. The markers are part of what xboard shows.
constexpr uint8_t PvNoMarker = 0;
constexpr uint8_t PvRepMarker = 1;        // "[rep] "
constexpr uint8_t PvHashExactMarker = 2;  // "[hash] "
constexpr uint8_t PvHashBoundMarker = 3;  // "[hash]"

struct TPvLine {
    uint16_t Length;
    uint8_t Marker;
    TMove Moves[PvCapacity];
};

// `line` := the move, then `tail` (a node's improvement over its child's line).
inline void PvPrepend(TPvLine& line, const TPvLine& tail, const TMove& move) {
    const int kept = tail.Length < PvCapacity ? tail.Length : PvCapacity - 1;
    line.Marker = kept == tail.Length ? tail.Marker : PvNoMarker;
    std::memmove(line.Moves + 1, tail.Moves, kept * sizeof(TMove));
    line.Moves[0] = move;
    line.Length = static_cast<uint16_t>(kept + 1);
}

// `line` := only a marker (or nothing).
inline void PvSetMarker(TPvLine& line, uint8_t marker) {
    line.Length = 0;
    line.Marker = marker;
}
