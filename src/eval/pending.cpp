// Placeholder until the evaluation lands.
#include "eval/eval.h"

void CreateEval() {}
void FreeEval() {}
void BuildBlackTables() {}
void ClearPawnFileTemplate() {}
void SetSideWeights(const PersonalityWeights&) {}
int32_t Evaluate(bool) { return 0; }
