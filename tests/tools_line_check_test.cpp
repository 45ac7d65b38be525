// checklines, the checker of UCI lines, on a session that has every fault it counts.
#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
