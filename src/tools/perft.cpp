// Placeholder until this tool lands with its subsystem.
#include "tools/tools.h"

int PerftTool(int, char**) { return 1; }
