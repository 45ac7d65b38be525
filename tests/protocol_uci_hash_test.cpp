// UCI's Hash option and the search's counts through the real binary: the designed table as
// the default, other sizes that search as well, refused and rounded values; seldepth and
// hashfull on every line, and the root move shown once a search has run a second.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "test_positions.h"

using engine_test::EngineProcess;
using engine_test::IsBestMove;
using engine_test::Replica;
using engine_test::StartsWith;
using engine_test::TempDir;
using engine_test::WithoutClock;
using engine_test::WordAfter;

namespace {

// The number after `key` in the line, or -1 without one.
int64_t ValueAfter(const std::string& line, const std::string& key) {
    std::istringstream in(line);
    for (std::string w; in >> w;)
        if (w == key && in >> w) return std::stoll(w);
    return -1;
}

// The search's lines after `options`, for the middlegame at `go`; the bestmove must be legal.
// Sessions in one folder share its rand.dat, so their searches can be compared node for node.
std::vector<std::string> SearchMiddlegame(const std::vector<std::string>& options,
                                          const std::string& go, const TempDir& dir = TempDir()) {
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("uci");
    engine.ReadUntil([](const std::string& l) { return l == "uciok"; });
    engine.Send("setoption name OwnBook value false");
    for (const std::string& option : options) engine.Send(option);
    engine.Send(std::string("position fen ") + Middlegame);
    engine.Send(go);
    std::vector<std::string> lines = engine.ReadUntil(IsBestMove);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
    Replica game;
    EXPECT_TRUE(game.SetUp(Middlegame));
    EXPECT_TRUE(!lines.empty() && game.Play(lines.back().substr(9)))
        << (lines.empty() ? "no output" : lines.back());
    return lines;
}

std::vector<std::string> ComparableLines(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (StartsWith(line, "info depth ") || IsBestMove(line)) kept.push_back(WithoutClock(line));
    return kept;
}

TEST(ProtocolUciHash, OfferedWithTheDesignedSizeAsDefault) {
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("uci");
    const auto lines = engine.ReadUntil([](const std::string& l) { return l == "uciok"; });
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "option name Hash type spin default 16 min 1 max 1024"),
              lines.end());
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(ProtocolUciHash, TheDefaultSizeSearchesAsWithoutTheOption) {
    // Set to 16, or to another size and back: the search is the one of a fresh engine,
    // node for node. Other sizes search too and play a legal move.
    const TempDir dir;
    const std::string go = "go depth 5";
    const std::vector<std::string> fresh = ComparableLines(SearchMiddlegame({}, go, dir));
    ASSERT_GT(fresh.size(), 1u);
    EXPECT_EQ(fresh, ComparableLines(SearchMiddlegame({"setoption name Hash value 16"}, go, dir)));
    EXPECT_EQ(fresh,
              ComparableLines(SearchMiddlegame(
                  {"setoption name Hash value 64", "setoption name Hash value 16"}, go, dir)));
    for (const char* size : {"1", "64"}) {
        const auto lines = ComparableLines(
            SearchMiddlegame({std::string("setoption name Hash value ") + size}, go, dir));
        ASSERT_GT(lines.size(), 1u) << size;
        EXPECT_EQ(5, ValueAfter(lines.rbegin()[1], "depth")) << size;
    }
}

TEST(ProtocolUciHash, ValuesOutOfRangeAreRefusedAndOthersRoundedDown) {
    struct Case {
        const char* value;
        const char* info;  // what the info string must say; "" for none
    };
    const Case cases[] = {
        {"0", "1 to 1024"},
        {"1025", "1 to 1024"},
        {"lots", "1 to 1024"},
        {"", "1 to 1024"},
        {"100", "down to 64"},
        {"3", "down to 2"},
        {"32", ""},
        {"2", ""},
    };
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    for (const Case& c : cases) {
        engine.Send(std::string("setoption name Hash value ") + c.value);
        engine.Send("isready");
        const auto lines = engine.ReadUntil([](const std::string& l) { return l == "readyok"; });
        std::string info;
        for (const std::string& line : lines)
            if (StartsWith(line, "info string ")) info += line;
        if (*c.info == '\0')
            EXPECT_EQ("", info) << c.value;
        else
            EXPECT_NE(std::string::npos, info.find(c.info)) << c.value << ": " << info;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
}

TEST(ProtocolUciHash, EveryLineHasSeldepthAndHashfull) {
    // The smallest table fills within a few iterations; a fresh one only fills.
    const auto lines = SearchMiddlegame({"setoption name Hash value 1"}, "go depth 6");
    int64_t lastFull = 0;
    int count = 0;
    for (const std::string& line : lines) {
        if (!StartsWith(line, "info depth ")) continue;
        ++count;
        EXPECT_GE(ValueAfter(line, "seldepth"), ValueAfter(line, "depth")) << line;
        const int64_t full = ValueAfter(line, "hashfull");
        EXPECT_GE(full, lastFull) << line;
        EXPECT_LE(full, 1000) << line;
        lastFull = full;
    }
    EXPECT_GT(count, 0);
    EXPECT_GT(lastFull, 0);
}

TEST(ProtocolUciHash, CurrmoveOnlyAfterTheFirstSecondAndOncePerRootMove) {
    // Analysis runs until the root moves have been shown a few times; nothing is timed
    // here: the engine's own clock (each line's time) says when they began.
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    engine.Send(std::string("position fen ") + Middlegame);
    engine.Send("go infinite");
    int shown = 0;
    std::vector<std::string> lines = engine.ReadUntil(
        [&](const std::string& l) { return StartsWith(l, "info currmove ") && ++shown == 3; });
    engine.Send("stop");
    for (std::string& line : engine.ReadUntil(IsBestMove)) lines.push_back(std::move(line));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);

    Replica game;
    ASSERT_TRUE(game.SetUp(Middlegame));
    const std::vector<std::string> legal = game.LegalMoves();
    bool begun = false;
    int64_t previous = 0;
    for (const std::string& line : lines) {
        if (StartsWith(line, "info currmove ")) {
            const std::string move = WordAfter(line, "currmove");
            EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << line;
            // From 1 in each root search, one number each; the first may come mid-way.
            const int64_t number = ValueAfter(line, "currmovenumber");
            EXPECT_TRUE(number >= 1 && number <= static_cast<int64_t>(legal.size())) << line;
            if (begun) {
                EXPECT_TRUE(number == 1 || number == previous + 1) << line;
            }
            begun = true;
            previous = number;
        } else if (begun && ValueAfter(line, "time") >= 0) {
            EXPECT_GE(ValueAfter(line, "time"), 1000) << line;
        }
    }
    EXPECT_TRUE(begun);
}

}  // namespace
