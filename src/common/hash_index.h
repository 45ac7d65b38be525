// hash_index.h: the slot of a 32-bit position key in any of the engine's 2^21-entry tables
// (transposition table, evaluation and pawn caches).
#pragma once

#include <cstdint>

constexpr int HashBits = 21;
constexpr int32_t HashTableSize = 1 << HashBits;

// The low 21 bits: the remainder of the key by 2^21 for the non-negative keys the engine
// makes, and still in range for the negative keys a foreign rand.dat can produce.
inline int32_t HashIndex(int32_t key) { return key & (HashTableSize - 1); }
