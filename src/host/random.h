// random.h: the engine's one pseudo-random generator (key table, book choice).
#pragma once

#include <cstdint>

void SeedRandom(uint64_t seed);
void SeedRandomFromClock();
int32_t RandomBelow(int32_t n);  // uniform in 0..n-1; 0 when n <= 0
