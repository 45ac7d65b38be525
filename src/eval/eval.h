// eval.h: the evaluation object (TEval) with its settings and caches, and the static score
// of the position.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/hash_index.h"
#include "position/board.h"

// The six per-colour personality percentages (set in tarnwick.ini), copied into the
// evaluation's SideWeights before every engine move.
struct PersonalityWeights {
    int32_t FREEDOM = 100;
    int32_t RESTRAINT = 150;
    int32_t AGGRESSION = 200;
    int32_t CAUTION = 200;
    int32_t MY_PAWN_SHIELD = 100;
    int32_t OPPO_PAWN_SHIELD = 100;
};

// One cache slot: the key in compact form (KeyTag: the bits above the slot's index, which
// holds the rest; KeyOfSlot gives the whole key back) and the score. A score that does not
// fit in 16 bits is never stored, so a hit always returns exactly what the terms computed.
struct CacheEntry {
    uint16_t Key;
    int16_t Score;
};
static_assert(sizeof(CacheEntry) == 4);

struct EvalTrace;  // below

// The one evaluation object: both caches, the accumulators of the running
// evaluation and every setting. Allocated zero-filled once at start-up (CreateEval); no
// evaluation allocates.
//
// Settings are plain fields named exactly as their tarnwick.ini keys, a space in a key
// becoming an underscore ("KNIGHT HINDERS" -> KNIGHT_HINDERS, "SCALE MATERIAL" ->
// SCALE_MATERIAL). The configuration reader assigns them after CreateEval; nothing else
// writes them. Positive values are bonuses, negative ones penalties, for the side that
// has the feature.
struct TEval {
    CacheEntry EvalCache[HashTableSize];  // whole evaluation, by HashIndex(HashKey)
    CacheEntry PawnCache[HashTableSize];  // pawn structure, by HashIndex(PawnKey)

    // Accumulators of the evaluation being computed. The sums are 64-bit so that no
    // setting a configuration file can hold makes them overflow.
    int32_t WhiteAttackers, BlackAttackers;  // pieces reaching the enemy king zone
    int64_t WhiteAttackSum, BlackAttackSum;  // attack weights of those hits
    int64_t WhiteMobility, BlackMobility;
    int32_t WhiteRunner, BlackRunner;  // pawn endings: steps of the fastest runner, 9 = none
    uint64_t PawnAttacks[2];  // [colour]: the squares its pawns attack (ComputePawnAttackSets)
    // Set while the eval tool asks for a breakdown (EvaluateUncached); the terms add their
    // parts to it.
    EvalTrace* Trace;

    // Numeric settings (tarnwick.ini key = field name), with their defaults.
    int32_t Q_VALUE = 925;
    int32_t P_VALUE_N = 100;  // pawn on the b, c, f or g file
    int32_t R_VALUE = 495;
    int32_t P_VALUE_DE = 110;  // pawn on the d or e file
    int32_t B_VALUE = 325;
    int32_t P_VALUE_AH = 90;  // pawn on the a or h file
    int32_t N_VALUE = 325;
    int32_t EVAL_GRAIN = 1;  // final score cut towards zero to a multiple; below 1 acts as 1
    int32_t TEMPO = 7;
    int32_t IMBALANCE_CORRECTION = 4;  // knights gain, rooks lose, per own pawn (SCALE_MATERIAL)
    int32_t P_DOUBLE = -20;
    int32_t P_PROTECTS_K = 8;
    int32_t P_WEAK = -10;
    int32_t P_DESERTED_K = -6;
    int32_t P_BLOCKED_DE = -15;
    int32_t P_RUNNING = 500;
    int32_t KNIGHT_MOB_UNIT = 1;
    int32_t KNIGHT_TRAPPED = -50;
    int32_t KNIGHT_HINDERS = -5;  // key "KNIGHT HINDERS"
    int32_t B_PAIR = 25;
    int32_t B_TRAP_A7 = -150;
    int32_t B_PINS = 10;
    int32_t B_TRAP_A6 = -50;
    int32_t B_NO_FIANCH = -5;
    int32_t B_CENT_MISS = -12;
    int32_t R_OPEN = 10;
    int32_t R_PRESS_K = 5;
    int32_t R_HALF = 5;
    int32_t R_PAIR = 0;
    int32_t MOB_ZERO = -6;
    int32_t MOB_ONE = -2;
    int32_t MOB_TWO = 0;  // a slider with exactly three free squares
    int32_t Q_DIST_K = 2;
    int32_t Q_EARLY = -5;
    int32_t K_UNCASTLED = -15;
    int32_t K_COLOR_WEAK = -15;
    int32_t K_BLOCK_R = -25;
    int32_t N_ATTACKS_K = 1;
    int32_t B_ATTACKS_K = 1;
    int32_t R_ATTACKS_K = 3;
    int32_t Q_ATTACKS_K = 5;

    // Switches (tarnwick.ini: key followed by ON or OFF).
    bool COMBINATIONS = true;           // fixed mating and attack patterns
    bool OUTPOSTS = false;              // knight and rook outpost bonuses
    bool ADVANCED_PAWN_STRUCT = false;  // key "ADVANCED PAWN STRUCT"; stored, read by no term
    bool SCALE_MATERIAL = false;        // key "SCALE MATERIAL"; the IMBALANCE_CORRECTION term
};

static_assert(std::is_trivially_destructible_v<TEval>);  // ResetEval builds over it

extern TEval* Eval;  // created by CreateEval, used by all evaluation code

// SideWeights: percentages scaling each side's attack, shelter and mobility; all 100
// until the first SetSideWeights.
constexpr int WhiteAttackPct = 0;
constexpr int BlackAttackPct = 1;
constexpr int WhiteShelterPct = 2;
constexpr int BlackShelterPct = 3;
constexpr int WhiteMobilityPct = 4;
constexpr int BlackMobilityPct = 5;
extern int32_t SideWeights[6];

void CreateEval();  // allocates the one TEval with its defaults, once at start-up
// The evaluation as CreateEval leaves it (defaults, empty caches), in the memory it has.
void ResetEval();
void FreeEval();
// Empties both caches, keeping the settings: cached scores made with other weights go.
void ClearEvalCaches();
void BuildBlackTables();  // the Black copies of the square tables (InitTables)

// Copies the weights into SideWeights for an engine playing `engineColour`.
void SetSideWeights(const PersonalityWeights& weights, int engineColour);

int32_t Evaluate(bool useCache);  // score for the side to move

// Starts loading the cache slots of the current position, so that an evaluation soon after
// (a move just made) finds them in the processor's cache rather than waiting for memory.
inline void PrefetchEvalCaches() {
    __builtin_prefetch(&Eval->EvalCache[HashIndex(Pos.HashKey)]);
    __builtin_prefetch(&Eval->PawnCache[HashIndex(Pos.PawnKey)]);
}

// Diagnostics: the parts of one evaluation, filled by the same code that scores it. Every
// value is from White's point of view unless it is indexed by colour ([Black], [White]),
// in which case it is from that side's point of view.
struct EvalTrace {
    bool PawnsComputed;  // false when the pawn structure came from its cache
    int64_t PawnMaterial[2], PawnPlacement[2], Passed[2], Weak[2], Doubled[2];
    int64_t Shelter[2], KingPlacement[2];  // middlegame king: shelter and KingMiddleTable
    int64_t Race;
    int64_t PawnStructure;  // all of the above
    int64_t MaterialAdjustments;
    int64_t Tempo;
    int64_t Pieces[2][7];  // piece terms by kind (material, placement, patterns)
    int64_t Mobility[2], MobilityScaled[2];
    int32_t Attackers[2];
    int64_t AttackSum[2], AttackScaled[2];
    int64_t Combinations;
    int64_t KingTerms[2];  // uncastled king, or the king's ending terms
    bool EndingScaled;     // the ending class and DrawishEnding were looked at
    int EndingClass;
    bool Drawish;
    int64_t BeforeScaling, AfterScaling;
    int64_t WhiteView;  // the total before the sign of the side to move and the grain
    int32_t Score;
};

// Computes every term without reading either cache (they are still written), filling
// `trace` when it is given. Returns what Evaluate would compute.
int32_t EvaluateUncached(EvalTrace* trace = nullptr);
