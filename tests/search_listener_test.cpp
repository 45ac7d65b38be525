// What the search tells its listener (thinking lines, the final line of a search stopped on
// time) and what its result says.
#include <string>
#include <vector>

#include "host/xboard_listener.h"
#include "search_setup.h"
#include "test_positions.h"

namespace {

struct Recorder final : TSearchListener {
    std::vector<std::string> calls;  // "thinking D", "final D"
    std::vector<TThinkingLine> lines;
    std::vector<std::string> pvs;
    std::vector<int32_t> scores;
    void Thinking(const TThinkingLine& line) override { Add("thinking", line); }
    void FinalLine(const TThinkingLine& line) override { Add("final", line); }

   private:
    void Add(const char* kind, const TThinkingLine& line) {
        calls.push_back(std::string(kind) + ' ' + std::to_string(line.Depth));
        lines.push_back(line);
        // The line is the search's own and changes as it goes on.
        pvs.push_back(XboardLineText(line.Root.Pv));
        scores.push_back(line.Root.Score);
    }
};

TEST(SearchListener, FixedDepthReportsLinesAndTheMove) {
    SetUpSearch("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");  // Rd8 mates
    Recorder recorder;
    const TSearchResult& result = Search->Think(DepthRequest(2, &recorder));
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ("d1d8", MoveToText(result.Move));
    EXPECT_FALSE(result.StoppedOnTime);
    EXPECT_EQ("thinking 1", recorder.calls.front());
    for (size_t i = 0; i < recorder.lines.size(); ++i) {
        EXPECT_EQ(0u, recorder.calls[i].rfind("thinking", 0));  // the depth ended it, not time
        if (i > 0) {
            EXPECT_GE(recorder.lines[i].Depth, recorder.lines[i - 1].Depth);
        }
        EXPECT_GT(recorder.lines[i].Nodes, 0);
    }
    EXPECT_EQ(0u, recorder.pvs.back().rfind("d1d8 ", 0)) << recorder.pvs.back();
    EXPECT_EQ(XboardLineText(Search->Lines[0].Pv), recorder.pvs.back());
    EXPECT_EQ(result.Score, recorder.scores.back());
}

TEST(SearchListener, StopOnTimeSendsTheFinalLine) {
    SetUpSearch("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Recorder recorder;
    TSearchRequest request = DepthRequest(MaxSearchDepth, &recorder);
    request.Plan.TimeLimitMs = 0;  // stops at the first check after iteration 3
    const TSearchResult& result = Search->Think(request);
    ASSERT_GE(recorder.calls.size(), 2u);
    EXPECT_EQ("final 4", recorder.calls.back());
    EXPECT_TRUE(result.StoppedOnTime);
    EXPECT_EQ(4, result.Depth);
    EXPECT_TRUE(IsLegalHere(result.Move));
    EXPECT_EQ(XboardLineText(Search->Lines[0].Pv),
              recorder.pvs.back());  // the final line repeats the last one reported
    EXPECT_EQ(result.Nodes, recorder.lines.back().Nodes);
    EXPECT_EQ(result.Score, recorder.scores.back());
}

// MultiPV's lines as UCI gets them: the rank and first move of each, and the move played.
struct RankRecorder final : TSearchListener {
    std::vector<int> ranks;
    std::vector<std::string> firsts;
    bool WantsShownLines() const override { return true; }
    void Thinking(const TThinkingLine& line) override {
        ranks.push_back(line.Rank);
        firsts.push_back(line.Root.Shown.Line.Length > 0 ? MoveToText(line.Root.Shown.Line.Moves[0])
                                                         : "");
    }
    void FinalLine(const TThinkingLine&) override {}
};

TEST(SearchListener, MultiPvSendsWholeIterationsAndPlaysTheFirstLine) {
    // Node limits that stop the search in the first root search of an iteration or in a
    // later one: lines go out only as complete sets, and the move is the last set's first.
    for (const int64_t nodes : {300, 2'000, 9'000, 30'000, 60'000}) {
        SetUpSearch(Middlegame);
        RankRecorder recorder;
        TSearchRequest request = DepthRequest(MaxSearchDepth, &recorder);
        request.Plan.NodeLimit = nodes;
        request.MultiPv = 3;
        const TSearchResult& result = Search->Think(request);
        ASSERT_FALSE(recorder.ranks.empty()) << nodes;
        ASSERT_EQ(0u, recorder.ranks.size() % 3) << nodes;
        for (size_t i = 0; i < recorder.ranks.size(); ++i)
            EXPECT_EQ(static_cast<int>(i % 3) + 1, recorder.ranks[i]) << nodes;
        EXPECT_EQ(recorder.firsts[recorder.firsts.size() - 3], MoveToText(result.Move)) << nodes;
        EXPECT_EQ(3, result.RankedCount) << nodes;
        EXPECT_TRUE(SameMove(result.Ranked[0].Move, result.Move)) << nodes;
    }
}

}  // namespace
