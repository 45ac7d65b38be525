// Placeholder until this tool lands with its subsystem.
#include "tools/tools.h"

int BenchTool(int, char**) { return 1; }
