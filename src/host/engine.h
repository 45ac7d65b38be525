// engine.h: xboard mode: start-up, the reader thread and the main loop.
#pragma once

#include <cstdint>

#include "eval/eval.h"

extern bool StopFlag;                   // "stop" sets, "go" clears
extern bool QuitRequested;              // "quit": the main loop ends after this dispatch
extern int32_t SearchedMoveCount;       // engine moves that came from a search
extern PersonalityWeights Personality;  // set by tarnwick.ini

int RunEngine();  // xboard mode on stdin/stdout; returns the exit status

// Every object, setting, table and counter back to the state start-up leaves before
// tarnwick.ini is read, with the key table made from `keySeed`. The tests start each case
// from it, so that none depends on what ran before it in the same process.
void ResetEngineState(uint64_t keySeed);
