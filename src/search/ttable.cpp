// The transposition table: one slot per index, replaced unless it holds a deeper result
// for the same position.
#include "search/ttable.h"

#include <algorithm>
#include <cstring>

#include "common/large_table.h"

alignas(LargeTableAlignment) THashEntry HashTable[HashTableSize];

namespace {

// Before anything touches the table: the pages it will fault in should be large ones.
const bool HashTableAdvised = (AdviseLargePages(HashTable, sizeof HashTable), true);

}  // namespace

void StoreHash(int32_t index, int32_t key, int from, int to, int32_t depth, int32_t score,
               int32_t alpha0, int32_t beta) {
    THashEntry& slot = HashTable[index];
    if (HoldsKey(slot.Key, key) && depth <= slot.Depth) return;
    slot.Key = KeyTag(key);
    slot.Depth = static_cast<int8_t>(std::clamp(depth, -128, 127));
    slot.MoveFrom = static_cast<uint8_t>(from);
    slot.MoveTo = static_cast<uint8_t>(to);
    // Search scores lie within +-30050; only an evaluation pushed past 16 bits by extreme
    // settings is held at the edge instead of wrapping.
    slot.Score = static_cast<int16_t>(std::clamp(score, -32767, 32767));
    slot.Bound = score >= beta ? BoundLower : score <= alpha0 ? BoundUpper : BoundExact;
}

void ClearHashTable() { std::memset(HashTable, 0, sizeof HashTable); }
