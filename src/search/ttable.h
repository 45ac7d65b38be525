// ttable.h: the transposition table.
#pragma once

#include <cstdint>

#include "common/hash_index.h"

// Bound kinds of a slot; 0 (an empty slot) is none of them and never cuts.
constexpr uint8_t BoundExact = 1;
constexpr uint8_t BoundUpper = 2;  // the node failed low
constexpr uint8_t BoundLower = 3;  // the node failed high

// One direct-mapped slot. Layout: bytes 0-1 Key, 2-3 Score, 4 Depth, 5 MoveFrom, 6 MoveTo,
// 7 Bound.
struct THashEntry {
    uint16_t Key;      // HashKey of the position stored, in compact form (KeyTag, KeyOfSlot)
    int16_t Score;     // the node's result; every search score fits 16 bits
    int8_t Depth;      // node depth of the result (search depths stay within -128..127)
    uint8_t MoveFrom;  // best move, NoSquare when the node had none
    uint8_t MoveTo;
    uint8_t Bound;
};
static_assert(sizeof(THashEntry) == 8);

// Zero at start and never emptied by play: entries outlive searches and games.
extern THashEntry HashTable[HashTableSize];

// Stores a completed node (the search stores none while it stops on time): kept when the slot
// already holds the same position from an equal or deeper search, otherwise overwritten whatever it
// held. alpha0 is the node's alpha before its move loop, beta the window's top after the probe
// narrowed it.
void StoreHash(int32_t index, int32_t key, int from, int to, int32_t depth, int32_t score,
               int32_t alpha0, int32_t beta);

// Empties the table; only for tools and tests that need a fresh start (bench).
void ClearHashTable();
