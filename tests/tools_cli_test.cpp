// The command line as a user meets it: help, version, unknown arguments, and the rules the
// tools share (a bad FEN is exit status 2 in every tool).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine_process.h"

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

ToolRun Tarnwick(const std::string& args) {
    engine_test::TempDir dir;
    const std::string out = (dir.Path() / "out").string(), err = (dir.Path() / "err").string();
    const std::string command = "cd '" + dir.Path().string() + "' && '" TARNWICK_BINARY "' " +
                                args + " >'" + out + "' 2>'" + err + "' </dev/null";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.File("out"), dir.File("err")};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every mode and tool, and every book command, is in the usage.
void ExpectWholeUsage(const std::string& text) {
    for (const char* part : {"usage: tarnwick ", "tarnwick --version", "tarnwick perft DEPTH [FEN]",
                             "tarnwick eval FEN", "tarnwick eval --speed", "tarnwick eval --batch",
                             "tarnwick bench [DEPTH]", "tarnwick book build", "tarnwick book probe",
                             "tarnwick book dump", "tarnwick book from-text"})
        EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
}

TEST(ToolsCli, HelpInAllThreeSpellingsOnStandardOutput) {
    for (const char* args : {"help", "--help", "-h"}) {
        const ToolRun run = Tarnwick(args);
        EXPECT_EQ(0, run.status) << args;
        ExpectWholeUsage(run.out);
        EXPECT_EQ("", run.err) << args;
    }
}

TEST(ToolsCli, VersionIsTheProjectVersion) {
    const ToolRun run = Tarnwick("--version");
    EXPECT_EQ(0, run.status);
    EXPECT_EQ(std::string("tarnwick ") + TARNWICK_VERSION + "\n", run.out);
    EXPECT_EQ("", run.err);
}

TEST(ToolsCli, UnknownArgumentsGiveTheUsageOnStandardErrorAndStatusTwo) {
    for (const char* args : {"--bogus", "perf", "-v", "--help extra", "--version 2"}) {
        const ToolRun run = Tarnwick(args);
        EXPECT_EQ(2, run.status) << args;
        EXPECT_EQ("", run.out) << args;
        ExpectWholeUsage(run.err);
    }
    EXPECT_TRUE(Has(Tarnwick("--bogus").err, "unknown argument '--bogus'"));
}

TEST(ToolsCli, ABadFenIsStatusTwoInEveryTool) {
    for (const char* tool : {"perft 1", "eval", "book probe book.twk"}) {
        for (const char* fen : {"rubbish", "'8/8/8/8/8/8/8/8 w - - 0 1'",
                                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1"}) {
            const std::string args = std::string(tool) + " " + fen;
            const ToolRun run = Tarnwick(args);
            EXPECT_EQ(2, run.status) << args << "\n" << run.err;
            EXPECT_TRUE(Has(run.err, "bad FEN")) << args << "\n" << run.err;
            EXPECT_EQ("", run.out) << args;
        }
    }
}

TEST(ToolsCli, PerftZeroCountsThePositionWithoutARate) {
    for (const char* args : {"perft 0", "perft 0 8/8/8/4k3/8/8/8/4K3 w - - 0 1"}) {
        const ToolRun run = Tarnwick(args);
        EXPECT_EQ(0, run.status) << args;
        EXPECT_EQ("nodes 1\n", run.out) << args;
    }
}

TEST(ToolsCli, NumberArgumentsAreWholeDecimalNumbersInRange) {
    for (const char* args :
         {"perft +1", "perft ' 1'", "perft 1x", "perft 31", "bench 0", "bench 128", "bench 2x",
          "bench 1 2", "eval --speed 0", "eval --speed 1e3", "book build out.twk g.pgn --plies 0",
          "book build out.twk g.pgn --min-count 2147483648"}) {
        const ToolRun run = Tarnwick(args);
        EXPECT_EQ(2, run.status) << args;
        EXPECT_EQ("", run.out) << args;
        EXPECT_NE("", run.err) << args;
    }
}

}  // namespace
