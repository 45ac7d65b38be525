// Placeholder until this tool lands with its subsystem.
#include "tools/tools.h"

int EvalTool(int, char**) { return 1; }
