// object.cpp: the one evaluation object and the per-colour weights.
#include <algorithm>
#include <iterator>
#include <new>

#include "common/large_table.h"
#include "eval/eval.h"
#include "eval/tables.h"
#include "position/board.h"

TEval* Eval = nullptr;
int32_t SideWeights[6] = {100, 100, 100, 100, 100, 100};

void CreateEval() {
    if (Eval) return;
    // About 16 MiB, almost all of it the two caches.
    Eval = static_cast<TEval*>(AllocateLargeTable(sizeof(TEval)));
    ResetEval();
}

void ResetEval() {
    if (!Eval) return CreateEval();
    // Value-initialised: the caches and accumulators start zero, the settings at their
    // defaults (TEval is trivially destructible: nothing to end first).
    new (Eval) TEval();
}

void FreeEval() {
    FreeLargeTable(Eval);
    Eval = nullptr;
}

void ClearEvalCaches() {
    if (!Eval) return;
    std::fill(std::begin(Eval->EvalCache), std::end(Eval->EvalCache), CacheEntry{});
    std::fill(std::begin(Eval->PawnCache), std::end(Eval->PawnCache), CacheEntry{});
}

void SetSideWeights(const PersonalityWeights& w, int engineColour) {
    // The engine's own weights are AGGRESSION, FREEDOM and MY_PAWN_SHIELD, the opponent's
    // CAUTION, RESTRAINT and OPPO_PAWN_SHIELD.
    const bool white = engineColour == White;
    SideWeights[WhiteAttackPct] = white ? w.AGGRESSION : w.CAUTION;
    SideWeights[BlackAttackPct] = white ? w.CAUTION : w.AGGRESSION;
    SideWeights[WhiteShelterPct] = white ? w.MY_PAWN_SHIELD : w.OPPO_PAWN_SHIELD;
    SideWeights[BlackShelterPct] = white ? w.OPPO_PAWN_SHIELD : w.MY_PAWN_SHIELD;
    SideWeights[WhiteMobilityPct] = white ? w.FREEDOM : w.RESTRAINT;
    SideWeights[BlackMobilityPct] = white ? w.RESTRAINT : w.FREEDOM;
}
