// Playing levels: how much a level sees, which of its best moves it plays, and the level the
// GUI or tarnwick.ini sets.
#include "host/strength.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "host/game.h"
#include "position/board.h"
#include "search/search.h"

namespace {

// A level's node budget and temperature, set by measurement at the ratings Stockfish's limit
// reaches (docs/levels) and extended to the ends of the scale. Between two anchors the budget
// grows geometrically and the temperature falls evenly, so every step up sees more and
// chooses less freely.
struct TAnchor {
    int32_t Elo;
    double NodeBudget;
    double Temperature;
};
constexpr TAnchor Anchors[] = {
    {MinLevelElo, 1'436, 110},  // not measured: a halving per 200 points below 1500
    {1350, 8'000, 58},          // Stockfish's lowest limit
    {1500, 16'250, 40},         // measured
    {1650, 34'000, 25},         // measured
    {1800, 45'961, 10},         // measured
    {MaxLevelElo, 65'000, 0},   // full strength: only approached
};
constexpr int64_t LeastNodeBudget = 50;  // a search of a ply or two with its captures
constexpr int32_t LevelLines = 4;
constexpr int32_t LeastChoosingTemperature = 5;
constexpr int32_t LossTemperatures = 3;  // no move worse than this many temperatures

int32_t ChosenElo = MaxLevelElo;  // kept while the switch is off

}  // namespace

TStrengthPlan PlanStrength(int32_t elo) {
    elo = std::clamp(elo, MinLevelElo, MaxLevelElo);
    size_t upper = 1;
    while (upper + 1 < std::size(Anchors) && Anchors[upper].Elo <= elo) ++upper;
    const TAnchor& a = Anchors[upper - 1];
    const TAnchor& b = Anchors[upper];
    const double t = static_cast<double>(elo - a.Elo) / (b.Elo - a.Elo);  // 0 at a, 1 at b
    TStrengthPlan plan;
    plan.NodeBudget =
        std::max(LeastNodeBudget,
                 static_cast<int64_t>(a.NodeBudget * std::pow(b.NodeBudget / a.NodeBudget, t)));
    plan.Temperature =
        static_cast<int32_t>(std::lround(a.Temperature + t * (b.Temperature - a.Temperature)));
    plan.MaxLoss = plan.Temperature * LossTemperatures;
    // Choosing needs the other moves' scores; a level that always plays its best needs none.
    plan.Lines = plan.Temperature >= LeastChoosingTemperature ? LevelLines : 1;
    return plan;
}

int PickLevelLine(const TRootLine* lines, int count, const TStrengthPlan& plan, int32_t draw) {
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

int32_t GameLevelElo() { return Game.Settings.STRENGTH_ELO; }

bool StrengthLimited() { return Game.Settings.STRENGTH_ELO > 0; }

int32_t StrengthElo() {
    return std::clamp(StrengthLimited() ? Game.Settings.STRENGTH_ELO : ChosenElo, MinLevelElo,
                      MaxLevelElo);
}

void SetStrengthLimited(bool on) {
    ChosenElo = StrengthElo();
    Game.Settings.STRENGTH_ELO = on ? ChosenElo : 0;
}

void SetStrengthElo(int32_t elo) {
    ChosenElo = std::clamp(elo, MinLevelElo, MaxLevelElo);
    if (StrengthLimited()) Game.Settings.STRENGTH_ELO = ChosenElo;
}
