// Tarnwick: the xboard engine without arguments or with "xboard", the UCI engine with "uci";
// otherwise the tool its first argument names.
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
    const std::string_view mode = argv[1];
    if (mode == "xboard" || mode == "uci") {
        // A GUI that passes more than the mode was set up wrongly: say so rather than guess.
        if (argc > 2) {
            std::fprintf(stderr, "tarnwick %s: unexpected argument '%s'\n", argv[1], argv[2]);
            return PrintUsage(stderr);
        }
        return RunEngine(mode == "uci");
    }
    for (const Tool& t : Tools)
        if (argv[1] == t.name) return t.run(argc - 2, argv + 2);
    std::fprintf(stderr, "tarnwick: unknown argument '%s'\n", argv[1]);
    return PrintUsage(stderr);
}
