// Tarnwick: xboard engine without arguments, a command-line tool with one.
#include <cstdio>
#include <cstring>

#include "host/engine.h"
#include "tools/tools.h"

namespace {

struct Tool {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

constexpr Tool Tools[] = {
    {"perft", PerftTool, "perft DEPTH [FEN]         count leaf nodes, per root move"},
    {"eval", EvalTool, "eval FEN [--engine white|black]  static evaluation with breakdown"},
    {"bench", BenchTool, "bench [DEPTH]             fixed search signature and speed"},
    {"book", BookTool, "book build|probe|dump|from-text ...  opening book tools"},
};

int Usage(std::FILE* out) {
    std::fprintf(out, "usage: tarnwick                 xboard engine on stdin/stdout\n");
    for (const Tool& t : Tools) std::fprintf(out, "       tarnwick %s\n", t.usage);
    return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return RunEngine();
    if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) return Usage(stdout);
    for (const Tool& t : Tools)
        if (!std::strcmp(argv[1], t.name)) return t.run(argc - 2, argv + 2);
    std::fprintf(stderr, "tarnwick: unknown tool '%s'\n", argv[1]);
    return Usage(stderr);
}
