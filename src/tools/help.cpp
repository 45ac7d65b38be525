// help.cpp: `tarnwick help` (also --help, -h) and `tarnwick --version`.
#include <cstdio>
#include <string>

#include "common/version.h"
#include "tools/tools.h"

namespace {

constexpr char ModeUsage[] =
    "tarnwick [xboard]                      xboard engine on standard input and output\n"
    "tarnwick uci                           UCI engine on standard input and output\n"
    "tarnwick help | --help | -h            this text\n"
    "tarnwick --version                     the version\n";

// Ends in its own newline, so the further newline PrintUsage writes after it leaves a blank line
// before BookDetails.
constexpr char FenNote[] =
    "A FEN is one argument or its six fields; without one, the initial position.\n";

}  // namespace

// Walks the text by offsets, one line per pass. A last line without a newline runs to the end of
// the text, and an empty text prints nothing.
void PrintUsageLines(std::FILE* out, const char* lines) {
    const std::string text = lines;
    const char* prefix = "usage: ";
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The precision stops the output at this line's end, since the rest of the text follows it
        // without a terminator.
        std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(end - start), text.data() + start);
        // Seven spaces, the width of "usage: ", so later lines align under the first.
        prefix = "       ";
        start = end + 1;
    }
}

int PrintUsage(std::FILE* out) {
    // The first operand must be a std::string, because two character arrays cannot be joined with
    // +.
    const std::string lines =
        std::string(ModeUsage) + PerftUsage + EvalUsage + BenchUsage + BookUsage + CheckLinesUsage;
    PrintUsageLines(out, lines.c_str());
    std::fprintf(out, "%s\n%s", FenNote, BookDetails);
    // The stream decides the status: help that was asked for goes to stdout and succeeds, while
    // usage shown after a bad command line gives 2.
    return out == stdout ? 0 : 2;
}

int HelpTool(int argc, char** argv) {
    // argv starts after the tool's name, so argv[0] is already one argument too many.
    if (argc > 0) {
        std::fprintf(stderr, "tarnwick help: unexpected argument '%s'\n", argv[0]);
        return PrintUsage(stderr);
    }
    return PrintUsage(stdout);
}

int VersionTool(int argc, char** argv) {
    if (argc > 0) {
        std::fprintf(stderr, "tarnwick --version: unexpected argument '%s'\n", argv[0]);
        return PrintUsage(stderr);
    }
    std::printf("tarnwick %.*s\n", static_cast<int>(EngineVersion.size()), EngineVersion.data());
    return 0;
}
