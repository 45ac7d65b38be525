// strength.h: playing levels with a rating. A level plays as a weaker player does: it sees
// less (a node budget, set by measurement at a few ratings), and now and then
// it prefers a slightly worse move among its best few (never one it sees lose by mate when
// another does not, nor an underpromotion it did not find best).
#pragma once

#include <cstdint>

struct TRankedLine;

// The rating scale of the levels; at MaxLevelElo and above the engine plays at full strength.
constexpr int32_t MinLevelElo = 800;
constexpr int32_t MaxLevelElo = 1900;

struct TStrengthPlan {
    int64_t NodeBudget;   // no new iteration starts past this many nodes
    int32_t Lines;        // root moves searched with lines of their own, to choose among
    int32_t Temperature;  // centipawns: how freely a worse move is chosen
    int32_t MaxLoss;      // centipawns: never a move that much below the best
};

// The plan of a level; `elo` is clamped to the scale.
TStrengthPlan PlanStrength(int32_t elo);

// True when `elo` names a level below full strength (0 names none).
inline bool IsLimitedElo(int32_t elo) { return elo > 0 && elo < MaxLevelElo; }

// The line to play among `count` ranked lines, best first: index 0 for the best. `draw` is
// uniform in 0..2^31-1.
int PickLevelLine(const TRankedLine* lines, int count, const TStrengthPlan& plan, int32_t draw);
