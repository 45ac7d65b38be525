// What the search tells its listener: thinking lines, the final line of a search stopped on
// time, "resign", and the move.
#include <string>
#include <vector>

#include "host/xboard_listener.h"
#include "search_setup.h"
#include "test_positions.h"

namespace {

struct Recorder final : TSearchListener {
    std::vector<std::string> calls;  // "thinking D", "final D", "resign", "best MOVE"
    std::vector<TThinkingLine> lines;
    std::vector<std::string> pvs;
    void Thinking(const TThinkingLine& line) override { Add("thinking", line); }
    void FinalLine(const TThinkingLine& line) override { Add("final", line); }
    void Resign() override { calls.push_back("resign"); }
    void BestMove(const TMoveEntry& move) override { calls.push_back("best " + MoveToText(move)); }

   private:
    void Add(const char* kind, const TThinkingLine& line) {
        calls.push_back(std::string(kind) + ' ' + std::to_string(line.Depth));
        lines.push_back(line);
        pvs.push_back(XboardLineText(line.Pv));  // the line lives only as long as the call
    }
};

TEST(SearchListener, FixedDepthReportsLinesAndTheMove) {
    SetUpSearch("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");  // Rd8 mates
    Recorder recorder;
    Search->Listener = &recorder;
    Search->Think(2);
    Search->Listener = nullptr;
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ("best d1d8", recorder.calls.back());
    EXPECT_EQ("thinking 1", recorder.calls.front());
    for (size_t i = 0; i < recorder.lines.size(); ++i) {
        EXPECT_EQ(0u, recorder.calls[i].rfind("thinking", 0));  // the depth ended it, not time
        if (i > 0) {
            EXPECT_GE(recorder.lines[i].Depth, recorder.lines[i - 1].Depth);
        }
        EXPECT_GT(recorder.lines[i].Nodes, 0);
    }
    EXPECT_EQ(0u, recorder.pvs.back().rfind("d1d8 ", 0)) << recorder.pvs.back();
    EXPECT_EQ(XboardLineText(Search->LastLine), recorder.pvs.back());
    EXPECT_EQ(Search->LastScore, recorder.lines.back().Score);
}

TEST(SearchListener, StopOnTimeSendsTheFinalLineThenResign) {
    SetUpSearch("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Search->Time.SetFixedTime(0);  // stops at the first check after iteration 3
    Search->RESIGN_VALUE = Search->RESIGN_BOARD_VAL = FullWindow;  // every score resigns
    Search->RESIGN_DURATION = 1;
    Search->ResignCount = 0;
    Recorder recorder;
    Search->Listener = &recorder;
    Search->Think(MaxSearchDepth);
    Search->Listener = nullptr;
    Search->ResignCount = 0;
    ASSERT_GE(recorder.calls.size(), 4u);
    const size_t n = recorder.calls.size();
    EXPECT_EQ("final 4", recorder.calls[n - 3]);
    EXPECT_EQ("resign", recorder.calls[n - 2]);
    EXPECT_EQ("best " + MoveToText(Search->RootBest), recorder.calls[n - 1]);
    EXPECT_EQ(XboardLineText(Search->LastLine),
              recorder.pvs.back());  // the final line repeats the last one reported
    EXPECT_EQ(Search->Nodes, recorder.lines.back().Nodes);
}

// MultiPV's lines as UCI gets them: the rank and first move of each, and the move played.
struct RankRecorder final : TSearchListener {
    std::vector<int> ranks;
    std::vector<std::string> firsts;
    std::string best;
    bool WantsShownLines() const override { return true; }
    void Thinking(const TThinkingLine& line) override {
        ranks.push_back(line.Rank);
        firsts.push_back(line.Shown.Line.Length > 0 ? MoveToText(line.Shown.Line.Moves[0]) : "");
    }
    void FinalLine(const TThinkingLine&) override {}
    void Resign() override {}
    void BestMove(const TMoveEntry& move) override { best = MoveToText(move); }
};

TEST(SearchListener, MultiPvSendsWholeIterationsAndPlaysTheFirstLine) {
    // Node limits that stop the search in the first root search of an iteration or in a
    // later one: lines go out only as complete sets, and the move is the last set's first.
    for (const int64_t nodes : {300, 2'000, 9'000, 30'000, 60'000}) {
        SetUpSearch(Middlegame);
        Search->Time.Plan.NodeLimit = nodes;
        Search->MultiPv = 3;
        RankRecorder recorder;
        Search->Listener = &recorder;
        Search->Think(MaxSearchDepth);
        Search->Listener = nullptr;
        Search->MultiPv = 1;
        ASSERT_FALSE(recorder.ranks.empty()) << nodes;
        ASSERT_EQ(0u, recorder.ranks.size() % 3) << nodes;
        for (size_t i = 0; i < recorder.ranks.size(); ++i)
            EXPECT_EQ(static_cast<int>(i % 3) + 1, recorder.ranks[i]) << nodes;
        EXPECT_EQ(recorder.firsts[recorder.firsts.size() - 3], recorder.best) << nodes;
    }
}

}  // namespace
