// The perft tool as a user runs it: divide lines, the summary, and refusals.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"

namespace {

// Lines are stored without their newline; status is -1 when the command did not exit normally.
struct ToolRun {
    int status;
    std::vector<std::string> out, err;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A closing newline adds no empty line and empty text gives no lines, which the checks for
    // silent output rely on.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ToolRun RunPerft(const std::string& args) {
    engine_test::TempDir dir;
    const std::string out = (dir.Path() / "out").string(), err = (dir.Path() / "err").string();
    // The arguments go to the shell unquoted, so quotes inside args decide how they are split.
    const std::string command =
        std::string("'") + TARNWICK_BINARY + "' perft " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, which must be decoded to get the exit code.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Lines(dir.File("out")), Lines(dir.File("err"))};
}

TEST(PerftTool, DivideLinesThenSummaryThenNodes) {
    const ToolRun run = RunPerft("2");
    ASSERT_EQ(0, run.status);
    // One line for each of the 20 first moves, then the summary and the total: 20 * 20 = 400.
    ASSERT_EQ(22u, run.out.size());
    EXPECT_EQ("b1c3: 20", run.out[0]);
    EXPECT_EQ("h2h4: 20", run.out[19]);
    EXPECT_NE(std::string::npos, run.out[20].find("nodes per second"));
    EXPECT_EQ("nodes 400", run.out[21]);
    EXPECT_TRUE(run.err.empty());
}

TEST(PerftTool, FenInOneOrSeveralArgumentsAndPromotionLetters) {
    // The quoted FEN arrives as one argument, the bare one as six.
    for (const char* fen :
         {"'4k3/6P1/8/8/8/8/8/4K3 w - - 0 1'", "4k3/6P1/8/8/8/8/8/4K3 w - - 0 1"}) {
        const ToolRun run = RunPerft(std::string("1 ") + fen);
        ASSERT_EQ(0, run.status) << fen;
        // Five king moves, four promotions and two closing lines make 11.
        ASSERT_EQ(11u, run.out.size());
        EXPECT_EQ("g7g8q: 1", run.out[5]);
        EXPECT_EQ("g7g8b: 1", run.out[8]);
        EXPECT_EQ("nodes 9", run.out.back());
    }
}

TEST(PerftTool, BadArgumentsGiveOneErrorLineAndStatusTwo) {
    // Covers a missing, non-numeric, negative or too large depth, a board without kings and an
    // unreadable FEN.
    for (const char* args : {"", "x", "-1", "99", "2 '8/8/8/8/8/8/8/8 w - - 0 1'", "2 rubbish"}) {
        const ToolRun run = RunPerft(args);
        EXPECT_EQ(2, run.status) << args;
        EXPECT_EQ(1u, run.err.size()) << args;
        EXPECT_TRUE(run.out.empty()) << args;
    }
}

}  // namespace
