// Playing levels: what each level sees and which of its lines it plays.
#include <gtest/gtest.h>

#include "host/strength.h"
#include "position/board.h"
#include "position/movegen.h"
#include "search/search.h"

namespace {

TRootLine Line(int32_t score, int promotion = 0) {
    TRootLine line{};
    line.Score = score;
    if (promotion != 0) {
        line.Move.Kind = MovePromotion;
        line.Move.Promotion = static_cast<uint8_t>(promotion);
    }
    return line;
}

// The index each of `draws` evenly spread draws picks, counted.
std::vector<int> Picks(const std::vector<TRootLine>& lines, const TStrengthPlan& plan) {
    std::vector<int> counts(lines.size(), 0);
    constexpr int Draws = 1000;
    for (int i = 0; i < Draws; ++i)
        ++counts[PickLevelLine(lines.data(), static_cast<int>(lines.size()), plan,
                               static_cast<int32_t>(int64_t{INT32_MAX} * i / Draws))];
    return counts;
}

}  // namespace

TEST(SearchStrength, LowerLevelsSeeLessAndChooseMoreFreely) {
    TStrengthPlan last = PlanStrength(MinLevelElo);
    EXPECT_GT(last.Temperature, 0);
    EXPECT_GE(last.Lines, 2);  // the lowest level chooses among moves
    for (int32_t elo = MinLevelElo + 100; elo < MaxLevelElo; elo += 100) {
        const TStrengthPlan plan = PlanStrength(elo);
        EXPECT_GT(plan.NodeBudget, last.NodeBudget) << elo;
        EXPECT_LE(plan.Temperature, last.Temperature) << elo;
        EXPECT_LE(plan.Lines, last.Lines) << elo;
        last = plan;
    }
    // Ratings off the scale are its ends; 0 and the top are full strength.
    EXPECT_EQ(PlanStrength(100).NodeBudget, PlanStrength(MinLevelElo).NodeBudget);
    for (const int32_t elo : {0, MaxLevelElo, MaxLevelElo + 500, -5})
        EXPECT_FALSE(IsLimitedElo(elo)) << elo;
    EXPECT_TRUE(IsLimitedElo(MinLevelElo));
}

TEST(SearchStrength, PicksNearTheBestNeverALossByMateOrBeyondItsLimit) {
    const TStrengthPlan low = PlanStrength(MinLevelElo);
    struct Case {
        std::vector<int32_t> scores;
        std::vector<bool> allowed;      // which lines may ever be picked
        std::vector<int> promotions{};  // the piece each line's move promotes to, 0 for none
    };
    const int32_t within = low.MaxLoss / 2, beyond = low.MaxLoss + 1;
    const Case cases[] = {
        {{40, 40, 40, 40}, {true, true, true, true}},
        {{40, 40 - within, 40 - beyond, 40 - beyond - 5}, {true, true, false, false}},
        {{0, LostScore - 10, LostScore - 20}, {true, false, false}},  // mated lines never
        {{LostScore - 10, LostScore - 12}, {true, true}},             // all lose: any may go
        // An underpromotion only as the search's own best move.
        {{40, 40, 40, 40}, {true, false, false, true}, {Queen, Rook, Knight, 0}},
        {{40, 40, 40}, {true, true, true}, {Knight, Queen, 0}},
    };
    for (const Case& c : cases) {
        std::vector<TRootLine> lines;
        for (size_t k = 0; k < c.scores.size(); ++k)
            lines.push_back(Line(c.scores[k], k < c.promotions.size() ? c.promotions[k] : 0));
        const std::vector<int> counts = Picks(lines, low);
        for (size_t k = 0; k < lines.size(); ++k) {
            if (c.allowed[k])
                EXPECT_GT(counts[k], 0) << "line " << k << " of case " << c.scores[1];
            else
                EXPECT_EQ(counts[k], 0) << "line " << k << " of case " << c.scores[1];
        }
        // The best is the likeliest.
        for (size_t k = 1; k < lines.size(); ++k) EXPECT_GE(counts[0], counts[k]);
    }
    // Full strength and a single line: always the best.
    const std::vector<TRootLine> two = {Line(10), Line(10)};
    EXPECT_EQ(Picks(two, PlanStrength(MaxLevelElo))[1], 0);
    EXPECT_EQ(PickLevelLine(two.data(), 1, low, INT32_MAX - 1), 0);
}
