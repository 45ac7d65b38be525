// A position given on a tool's command line.
#include <cstdio>
#include <string>

#include "position/fen.h"
#include "tools/tools.h"

bool SetUpFenArguments(int argc, char** argv, int first, const char* tool) {
    // The FEN may come as one argument or as its six fields.
    std::string fen = argv[first];
    for (int i = first + 1; i < argc; ++i) fen += std::string(" ") + argv[i];
    std::string why;
    if (SetPositionFromFen(fen, &why)) return true;
    std::fprintf(stderr, "%s: bad FEN: %s\n", tool, why.c_str());
    return false;
}
