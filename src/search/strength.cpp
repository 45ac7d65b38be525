// Playing levels: how much a level sees, and which of its best moves it plays.
#include "search/strength.h"

#include <algorithm>
#include <cmath>

#include "position/board.h"
#include "search/search.h"

namespace {

// Set by measurement against opponents of known rating (docs/levels): the top level's node
// budget, and the rating a doubling of the budget is worth.
constexpr double TopNodeBudget = 65'000;
constexpr double StrengthStep = 200;
constexpr int64_t LeastNodeBudget = 50;  // a search of a ply or two with its captures
constexpr int32_t LevelLines = 4;
constexpr int32_t LeastChoosingTemperature = 5;
constexpr double HighestTemperature = 110;  // at the bottom: a pawn worse is played now and then
constexpr int32_t LossTemperatures = 3;     // no move worse than this many temperatures

}  // namespace

TStrengthPlan PlanStrength(int32_t elo) {
    elo = std::clamp(elo, MinLevelElo, MaxLevelElo);
    const double below = MaxLevelElo - elo;
    const double share = below / (MaxLevelElo - MinLevelElo);  // 0 at the top, 1 at the bottom
    TStrengthPlan plan;
    plan.NodeBudget = std::max(
        LeastNodeBudget, static_cast<int64_t>(TopNodeBudget * std::exp2(-below / StrengthStep)));
    // The freedom of choice falls off evenly from the bottom to nothing at the top.
    plan.Temperature = static_cast<int32_t>(std::lround(share * HighestTemperature));
    plan.MaxLoss = plan.Temperature * LossTemperatures;
    // Choosing needs the other moves' scores; a level that always plays its best needs none.
    plan.Lines = plan.Temperature >= LeastChoosingTemperature ? LevelLines : 1;
    return plan;
}

int PickLevelLine(const TRankedLine* lines, int count, const TStrengthPlan& plan, int32_t draw) {
    if (count <= 1 || plan.Temperature <= 0) return 0;
    const int32_t best = lines[0].Score;
    // Each candidate weighs exp(-loss / temperature): a move as good as the best counts as
    // much, one a temperature worse about a third as much.
    double weights[MaxMultiPv];
    double total = 0;
    int candidates = 0;
    for (int k = 0; k < count && k < MaxMultiPv; ++k) {
        const int32_t score = lines[k].Score;
        const int32_t loss = best - score;
        // A move seen to lose by mate is never chosen over one that does not.
        const bool mated = score <= LostScore && best > LostScore;
        if (loss > plan.MaxLoss || mated) break;
        // Nobody promotes to less than a queen for nothing: an underpromotion is played only
        // when the search itself found it best.
        const TMove& move = lines[k].Move;
        const bool idleUnderpromotion = k > 0 && IsPromotion(move) && move.Promotion != Queen;
        weights[k] = idleUnderpromotion
                         ? 0
                         : std::exp(-static_cast<double>(std::max(loss, 0)) / plan.Temperature);
        total += weights[k];
        candidates = k + 1;
    }
    double point = total * (static_cast<double>(draw) / 2147483648.0);
    for (int k = 0; k < candidates; ++k) {
        if (point < weights[k]) return k;
        point -= weights[k];
    }
    return 0;
}
