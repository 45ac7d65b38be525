// Placeholder until this tool lands with its subsystem.
#include "tools/tools.h"

int BookTool(int, char**) { return 1; }
