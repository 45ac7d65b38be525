// Placeholder until the search lands.
#include "search/search.h"

int32_t DepthLimit = 28;
int32_t TimeLimit = 0;
uint8_t TimeMode = 0;
int64_t StartTime = 0;
int64_t ClockNow = 0;
TMoveEntry RootBest;

void CreateSearch() {}
void FreeSearch() {}
void ResetResignCount() {}
void ParseLevel(std::string_view) {}
void AllocateTime() {}
void Think(int32_t) {}
