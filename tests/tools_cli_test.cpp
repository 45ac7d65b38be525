// The command line as a user meets it: the engine's modes, help, version, unknown arguments,
// and the rules the tools share (a bad FEN is exit status 2 in every tool).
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

// `input` is the whole of standard input.
ToolRun Tarnwick(const std::string& args, const std::string& input = "") {
    engine_test::TempDir dir;
    engine_test::WriteFile(dir.Path() / "in", input);
    const std::string out = dir.Name("out"), err = dir.Name("err"), in = dir.Name("in");
    const std::string command = "cd '" + dir.Path().string() + "' && '" TARNWICK_BINARY "' " +
                                args + " >'" + out + "' 2>'" + err + "' <'" + in + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, dir.File("out"), dir.File("err")};
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Every mode and tool, and every book command, is in the usage.
void ExpectWholeUsage(const std::string& text) {
    for (const char* part :
         {"usage: tarnwick [xboard] ", "tarnwick uci ", "tarnwick --version",
          "tarnwick perft DEPTH [FEN]", "tarnwick eval FEN", "tarnwick eval --speed",
          "tarnwick eval --batch", "tarnwick bench [DEPTH]", "tarnwick book build",
          "tarnwick book probe", "tarnwick book dump", "tarnwick book from-text"})
        EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
}

// Both engine modes, each by its name alone: "xboard" is the default's name, and a word after
// either is a mistake in the GUI's set-up, refused before the engine starts.
TEST(ToolsCli, EngineModes) {
    struct Case {
        const char* args;
        const char* input;
        int status;
        const char* firstOut;  // "" for none
        const char* firstErr;
    } cases[] = {
        {"", "quit\n", 0, "feature done=0", ""},
        {"xboard", "quit\n", 0, "feature done=0", ""},
        {"xboard", "uci\nquit\n", 0, "feature done=0", ""},  // may still switch to UCI
        {"uci", "uci\nquit\n", 0, "id name Tarnwick " TARNWICK_VERSION, ""},
        {"uci extra junk", "uci\nquit\n", 2, "", "tarnwick uci: unexpected argument 'extra'"},
        {"xboard uci", "quit\n", 2, "", "tarnwick xboard: unexpected argument 'uci'"},
        {"uci ''", "quit\n", 2, "", "tarnwick uci: unexpected argument ''"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Tarnwick(c.args, c.input);
        EXPECT_EQ(c.status, run.status) << c.args;
        EXPECT_EQ(c.firstOut, FirstLine(run.out)) << c.args;
        EXPECT_EQ(c.firstErr, FirstLine(run.err)) << c.args;
        if (c.status != 0) ExpectWholeUsage(run.err);
    }
    // Named or not, the xboard mode is the same engine, byte for byte.
    const std::string game = "xboard\nprotover 2\nping 7\nquit\n";
    EXPECT_EQ(Tarnwick("", game).out, Tarnwick("xboard", game).out);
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
