// search.h: the search object, time control and the iterative-deepening driver.
// (The search module extends this header with TSearch and its settings.)
#pragma once

#include <cstdint>
#include <string_view>

#include "position/movegen.h"

// Time control, kept until the next "sd", "st" or "level".
extern int32_t DepthLimit;  // maximum iteration depth
extern int32_t TimeLimit;   // seconds for one engine move
extern uint8_t TimeMode;    // 0 fixed time, 1 fixed depth, 2 and 3 the two "level" forms
extern int64_t StartTime;   // clock readings (milliseconds of a monotonic clock)
extern int64_t ClockNow;

extern TMoveEntry RootBest;  // the move the engine will play

void CreateSearch();
void FreeSearch();
void ResetResignCount();
void ParseLevel(std::string_view line);
void AllocateTime();
void Think(int32_t maxDepth);
