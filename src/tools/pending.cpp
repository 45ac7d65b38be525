// Placeholders until each tool lands with its subsystem.
#include "tools/tools.h"

int PerftTool(int, char**) { return 1; }
int EvalTool(int, char**) { return 1; }
int BenchTool(int, char**) { return 1; }
int BookTool(int, char**) { return 1; }
