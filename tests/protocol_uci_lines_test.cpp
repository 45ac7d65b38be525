// UCI analysis through the real binary: every line shown is legal and ends at its mate, the
// score says no more than the line shows, and no rate is made of no time.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_process.h"
#include "tools/tools.h"

using engine_test::EngineProcess;
using engine_test::StartsWith;
using engine_test::TempDir;

namespace {

// The engine's lines for each position in turn, as a session log checklines reads.
std::string Analyse(const std::vector<std::string>& fens, const std::string& go) {
    TempDir dir;
    EngineProcess engine(dir.Path(), "uci");
    engine.Send("uci");
    engine.ReadUntil([](const std::string& l) { return l == "uciok"; });
    engine.Send("setoption name OwnBook value false");
    std::string log;
    for (const std::string& fen : fens) {
        log += "position fen " + fen + "\n";
        engine.Send("position fen " + fen);
        engine.Send(go);
        for (const std::string& line :
             engine.ReadUntil([](const std::string& l) { return StartsWith(l, "bestmove"); }))
            log += line + "\n";
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitExit(), 0);
    return log;
}

std::vector<std::string> InfoLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (StartsWith(line, "info depth")) lines.push_back(line);
    return lines;
}

void ExpectNoFaults(const std::string& log) {
    std::istringstream in(log);
    const TLineCheckCounts c = CheckUciSession(in, stderr);
    EXPECT_GT(c.Lines, 0);
    EXPECT_EQ(0, c.Faults()) << log;
}

TEST(ProtocolUciLines, AKingThatMayNotMoveIntoCheckIsNeverShown) {
    // g1g2 walks into the rook's check: the search scores it, no line may show it.
    const std::string log = Analyse({"R7/P4k2/8/8/8/8/r7/6K1 w - - 0 1"}, "go depth 1");
    for (const std::string& line : InfoLines(log))
        EXPECT_EQ(std::string::npos, line.find("g1g2")) << line;
    ExpectNoFaults(log);
}

TEST(ProtocolUciLines, ALineEndsAtItsMate) {
    // Qg6 Bf5 Nf7 mates; the table and the search's rows once went on past it.
    const std::string log =
        Analyse({"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1"}, "go depth 5");
    const std::vector<std::string> lines = InfoLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.back().find(" score mate 2 ")) << lines.back();
    EXPECT_TRUE(lines.back().ends_with(" pv g3g6 e6f5 e5f7")) << lines.back();
    ExpectNoFaults(log);
}

TEST(ProtocolUciLines, AMateIsNeverShownShorterThanItIs) {
    // Black mates in five; the search's own count said four, with a line whose defence is
    // not the best.
    const std::string log =
        Analyse({"r6k/p1Q4p/2p1b1rq/4p3/B3P3/4P3/PPP3P1/4RRK1 b - - 0 1"}, "go depth 9");
    for (const std::string& line : InfoLines(log)) {
        const size_t at = line.find(" score mate ");
        if (at != std::string::npos) {
            EXPECT_GE(std::stoi(line.substr(at + 12)), 5) << line;
        }
    }
    ExpectNoFaults(log);
}

TEST(ProtocolUciLines, ASetOfPositionsHasNoFaultyLine) {
    // Every sixteenth position of the set that scripts/check-lines runs at a second each.
    std::vector<std::string> fens;
    std::ifstream in(TARNWICK_SOURCE_DIR "/tests/data/line_check.fen");
    int number = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#' && number++ % 16 == 0)
            fens.push_back(line.substr(0, line.find('\t')));
    ASSERT_EQ(20u, fens.size());
    ExpectNoFaults(Analyse(fens, "go depth 6"));
}

}  // namespace
