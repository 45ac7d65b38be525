// engine.h: start-up, the reader thread and the main loop.
#pragma once

#include <cstdint>

// The engine on stdin/stdout; returns the exit status. xboard mode unless `uci` (then no
// feature lines are sent) or the first line received is "uci".
int RunEngine(bool uci = false);
void XboardLoop();  // the main loop of xboard mode, until "quit" or end of input

// A fresh engine: every object, setting, table and counter back to the state start-up
// leaves before tarnwick.ini is read, with the key table made from `keySeed`. The tests,
// bench and the fuzz targets start from it, so that nothing depends on what ran before.
void ResetEngineState(uint64_t keySeed);
