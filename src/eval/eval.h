// eval.h: the evaluation object and the static score of the position.
// (The evaluation module extends this header with TEval and its settings.)
#pragma once

#include <cstdint>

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

void CreateEval();  // allocates the one TEval with its defaults, once at start-up
void FreeEval();
void BuildBlackTables();
void ClearPawnFileTemplate();

// Copies the weights into SideWeights for an engine playing the side to move.
void SetSideWeights(const PersonalityWeights& weights);

int32_t Evaluate(bool useCache);  // score for the side to move
