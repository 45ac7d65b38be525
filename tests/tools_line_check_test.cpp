// checklines, the checker of UCI lines: on a session that has every fault it counts, and on
// the engine's own log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine_process.h"
#include "tools/tools.h"

namespace {

TEST(ToolsLineCheck, CountsEachFaultOnce) {
    std::istringstream session(R"(position fen R7/P4k2/8/8/8/8/r7/6K1 w - - 0 1
info depth 1 score mate -1 nodes 2 nps 2000 time 0 pv g1g2
info depth 1 score cp 112 nodes 6 nps 60000 time 0 pv g1h1
bestmove a8h8
position fen 2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1
info depth 3 score mate 2 nodes 5 time 2 pv g3g6 e6f5 e5f7 f5g6
info depth 3 score mate 2 nodes 5 time 2 pv g3g6 e6f5 e5f7
info depth 3 score mate 2 nodes 5 time 2 pv g3g6
info depth 3 score mate 3 nodes 5 time 2 pv g3g6 e6f5 e5f7
info depth 3 score cp 500 nodes 5 time 2 pv g3g6 e6f5 e5f7
info depth 3 score cp 500 lowerbound nodes 5 time 2 pv g3g6 e6f5
info nodes 9 time 3
bestmove e7e5
position fen 8/P7/8/8/8/8/k6p/4K3 w - - 0 1
info depth 1 score cp 700 nodes 1 time 1 pv a7a8q
info depth 1 score cp 700 nodes 1 time 1 pv a7a8
bestmove a7a8q
position startpos moves e2e4
info depth 1 score cp 10 nodes 1 time 1 pv e7e5 g1f3
info depth 1 score cp 10 nodes 1 time 1 pv e7e8
bestmove e7e5
position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1
bestmove 0000
)");
    const TLineCheckCounts c = CheckUciSession(session, nullptr);
    EXPECT_EQ(5, c.Searches);
    EXPECT_EQ(12, c.Lines);
    EXPECT_EQ(5, c.MateLines);
    EXPECT_EQ(3, c.IllegalLines);      // g1g2 into check, a7a8 without its letter, e7e8
    EXPECT_EQ(1, c.PastMateLines);     // f5g6 after the mate
    EXPECT_EQ(3, c.Disagreements);     // mate 2 in one move, mate 3 in two, cp with a mate
    EXPECT_EQ(1, c.NpsAtTimeZero);     // 2 nodes "in" a millisecond; 6 in a tenth of one is fine
    EXPECT_EQ(1, c.IllegalBestMoves);  // e7e5 for White
    EXPECT_EQ(9, c.Faults());
}

// The log as the engine writes it: a prefix on each line, CR LF line ends, and the reader's
// lines ahead of the search they wait for. Lines sent to the engine set no engine output.
TEST(ToolsLineCheck, ReadsTheEnginesLog) {
    std::istringstream log(
        "RECEIVING uci\r\n"
        "SENDING id name Tarnwick\r\n"
        "SENDING uciok\r\n"
        "RECEIVING position startpos moves e2e4\r\n"
        "RECEIVING go depth 2\r\n"
        "RECEIVING position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1\r\n"
        "RECEIVING go depth 2\r\n"
        "NOTE rand.dat made anew\r\n"
        "SENDING info depth 1 score cp 10 nodes 20 time 1 pv e7e5 g1f3\r\n"
        "SENDING bestmove e7e5\r\n"
        "SENDING info depth 1 score mate 1 nodes 5 time 1 pv f7g7\r\n"
        "SENDING info depth 1 score mate 1 nodes 5 time 1 pv e7e5\r\n"
        "SENDING bestmove f7g7\r\n"
        "RECEIVING info depth 1 score cp 0 nodes 1 time 1 pv a1a8\r\n"
        "RECEIVING bestmove a1a8\r\n");
    const TLineCheckCounts c = CheckUciSession(log, nullptr);
    EXPECT_EQ(2, c.Searches);
    EXPECT_EQ(3, c.Lines);
    EXPECT_EQ(2, c.MateLines);
    EXPECT_EQ(1, c.IllegalLines);  // e7e5 where White is to move
    EXPECT_EQ(1, c.Faults());
}

// The real thing: a session sent all at once, then its WBLog.log checked.
TEST(ToolsLineCheck, FindsEverySearchInARealLog) {
    engine_test::TempDir dir;
    {
        engine_test::EngineProcess engine(dir.Path(), "uci");
        for (const char* line :
             {"uci", "setoption name OwnBook value false", "position startpos moves e2e4",
              "go depth 3", "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go depth 3"})
            engine.Send(line);
        int bestMoves = 0;
        engine.ReadUntil(
            [&](const std::string& l) { return l.rfind("bestmove", 0) == 0 && ++bestMoves == 2; });
        engine.Send("quit");
        EXPECT_EQ(0, engine.WaitExit());
    }
    std::ifstream log(dir.Name("WBLog.log"), std::ios::binary);
    const TLineCheckCounts c = CheckUciSession(log, stderr);
    EXPECT_EQ(2, c.Searches);
    EXPECT_LE(6, c.Lines);      // at least a line per depth
    EXPECT_LE(1, c.MateLines);  // the back-rank mate
    EXPECT_EQ(0, c.Faults());
}

}  // namespace
