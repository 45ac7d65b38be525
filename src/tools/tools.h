// tools.h: the command-line tools; each takes the arguments after its name.
#pragma once

int PerftTool(int argc, char** argv);
int EvalTool(int argc, char** argv);
int BenchTool(int argc, char** argv);
int BookTool(int argc, char** argv);

#include <cstdint>

// Legal-move leaves of the current position at `depth` plies (the perft tool's count).
uint64_t Perft(int depth);
