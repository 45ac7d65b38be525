// strength.h: playing levels with a rating. A level plays as a weaker player does: it sees
// less (a node budget, set by measurement at a few ratings), now and then it prefers a
// slightly worse move among its best few (never one it sees lose by mate when another does
// not, nor an underpromotion it did not find best), and it takes a player's time. The GUIs
// set it as a switch and a rating kept apart (UCI's UCI_LimitStrength and UCI_Elo, xboard's
// "Limit Strength" and "Elo" options), over tarnwick.ini's STRENGTH_ELO.
#pragma once

#include <cstdint>

#include "search/request.h"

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
int PickLevelLine(const TRootLine* lines, int count, const TStrengthPlan& plan, int32_t draw);

// The level games are played at (0: full strength): the GUI's, or tarnwick.ini's.
int32_t GameLevelElo();
bool StrengthLimited();
// The rating of the level: the one in force, or the one the switch would turn on.
int32_t StrengthElo();
void SetStrengthLimited(bool on);
// Clamped to the levels' scale; takes effect at once when the switch is on.
void SetStrengthElo(int32_t elo);
