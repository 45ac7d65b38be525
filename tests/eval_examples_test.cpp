// The worked examples through the real binary, as a user runs `tarnwick eval`.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "temp_dir.h"

namespace {

// Starts the command-line tool through a shell for each check and judges it by exit status and
// printed text. RunEval captures one output stream per call: the score tests read stdout, and the
// bad-input test reads stderr. Nothing carries over between calls, as each starts a new process.
struct ToolRun {
    int status;
    std::string out;
};

// Runs the binary in a fresh directory, so that no tarnwick.ini or rand.dat is read.
ToolRun RunEval(const std::string& args, bool stderrOnly = false) {
    const engine_test::TempDir dir;
    // Redirections apply left to right: stderr is first pointed at the pipe, then stdout is
    // discarded. In the reverse order both would end in /dev/null.
    const std::string redirect = stderrOnly ? " 2>&1 >/dev/null" : " 2>/dev/null";
    // The shell splits args, so a FEN in single quotes arrives as one argument and an unquoted one
    // as six.
    const std::string cmd =
        "cd '" + dir.Path().string() + "' && '" TARNWICK_BINARY "' eval " + args + redirect;
    ToolRun r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = pclose(p);
    // A tool killed by a signal has no exit code and reports -1, which matches neither expected
    // status.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Trailing newlines go first, so "a\n284\n" gives "284" rather than an empty string.
std::string LastLine(const std::string& text) {
    std::string s = text;
    while (!s.empty() && s.back() == '\n') s.pop_back();
    const size_t nl = s.rfind('\n');
    return nl == std::string::npos ? s : s.substr(nl + 1);
}

struct Example {
    const char* args;
    const char* score;
};

}  // namespace

TEST(EvalTool, WorkedExamples) {
    const Example examples[] = {
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'", "7"},
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' --engine white", "14"},
        {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1' --engine black", "0"},
        {"'8/8/8/4k3/8/2K5/8/7R w - - 0 1'", "284"},
        {"'7k/8/P7/8/8/8/8/4K3 w - - 0 1'", "715"},
        // The FEN may also come as separate fields.
        {"7k/8/P7/8/8/8/8/4K3 w - - 0 1", "715"},
    };
    for (const Example& e : examples) {
        const ToolRun r = RunEval(e.args);
        EXPECT_EQ(0, r.status) << e.args;
        EXPECT_EQ(e.score, LastLine(r.out)) << e.args << "\n" << r.out;
    }
}

TEST(EvalTool, BreakdownNamesTheTerms) {
    const ToolRun r = RunEval("'8/8/8/4k3/8/2K5/8/7R w - - 0 1'");
    for (const char* part : {"pawn material", "mobility", "king attack", "Ending class", "rooks"})
        EXPECT_NE(std::string::npos, r.out.find(part)) << part;
}

TEST(EvalTool, BadInputIsOneErrorLineAndStatusTwo) {
    for (const char* args : {"'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1'",
                             "'8/8/8/8/8/8/8/8 w - - 0 1'", "'not a fen'"}) {
        const ToolRun r = RunEval(args, true);
        EXPECT_EQ(2, r.status) << args;
        // On empty output, find returns npos and size() - 1 wraps to the same value, so the next
        // check would pass.
        ASSERT_FALSE(r.out.empty()) << args;
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << args << ": " << r.out;
    }
    EXPECT_EQ(2, RunEval("'8/8/8/4k3/8/2K5/8/7R w - - 0 1' --engine green", true).status);
}
