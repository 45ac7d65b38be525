#include <gtest/gtest.h>

#include "search_setup.h"

namespace {

TEST(SearchQuiesce, StandPat) {
    SetUpSearch("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");  // no captures
    const int32_t e = Evaluate(true);
    EXPECT_EQ(e, Search->Quiesce(-FullWindow, FullWindow));
    EXPECT_EQ(e, Search->Quiesce(e + 10, e + 20));
    EXPECT_EQ(e - 10, Search->Quiesce(e - 20, e - 10));  // fail-hard: beta itself

    SetUpSearch("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1");  // exd5 would win a queen
    const int32_t s = Evaluate(true);
    Search->Nodes = 0;
    EXPECT_EQ(s, Search->Quiesce(s - 1, s));
    EXPECT_EQ(1, Search->Nodes);
}

TEST(SearchQuiesce, KingCaptureAfterTheStandPatTest) {
    SetUpSearch("4k3/4n3/8/8/8/8/8/K3R3 b - - 0 1");
    PlayGameMove("e7c6");  // the pinned knight moves: Black's king en prise
    EXPECT_EQ(QuiesceKingCaptureScore, Search->Quiesce(-FullWindow, FullWindow));
    const int32_t e = Evaluate(true);
    EXPECT_EQ(e, Search->Quiesce(e - 1, e));
}

TEST(SearchQuiesce, DeltaPruningSkipsHopelessCapturesOnly) {
    SetUpSearch("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
    const int32_t e = Evaluate(true);
    Search->Nodes = 0;
    Search->Quiesce(e + 226, FullWindow);  // e + 100 < alpha - 125: skipped
    EXPECT_EQ(1, Search->Nodes);
    Search->Nodes = 0;
    Search->Quiesce(e + 225, FullWindow);
    EXPECT_EQ(2, Search->Nodes);

    SetUpSearch("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");  // a promotion is never skipped
    Search->Nodes = 0;
    Search->Quiesce(Evaluate(true) + 5000, FullWindow);
    EXPECT_EQ(2, Search->Nodes);
}

}  // namespace
