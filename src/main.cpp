// Tarnwick: the xboard engine without arguments (UCI with "uci"); otherwise the tool its first
// argument names.
#include <cstdio>
#include <string_view>

#include "host/engine.h"
#include "tools/tools.h"

namespace {

struct Tool {
    std::string_view name;
    int (*run)(int argc, char** argv);
};

constexpr Tool Tools[] = {
    {"perft", PerftTool},           {"eval", EvalTool}, {"bench", BenchTool}, {"book", BookTool},
    {"checklines", CheckLinesTool}, {"help", HelpTool}, {"--help", HelpTool}, {"-h", HelpTool},
    {"--version", VersionTool},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return RunEngine();
    if (argv[1] == std::string_view("uci")) return RunEngine(true);
    for (const Tool& t : Tools)
        if (argv[1] == t.name) return t.run(argc - 2, argv + 2);
    std::fprintf(stderr, "tarnwick: unknown argument '%s'\n", argv[1]);
    return PrintUsage(stderr);
}
