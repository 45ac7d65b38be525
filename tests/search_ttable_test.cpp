#include <gtest/gtest.h>

#include "search/search.h"
#include "search/ttable.h"

namespace {

constexpr int32_t Key = 0x1234567;
const int32_t Index = HashIndex(Key);

TEST(SearchTable, StoreKindsAndReplacement) {
    ClearHashTable();
    StoreHash(Index, Key, 12, 28, 5, 120, 50, 100);
    const THashEntry& slot = HashTable[Index];
    EXPECT_EQ(BoundLower, slot.Bound);  // score >= beta
    EXPECT_EQ(5, slot.Depth);
    EXPECT_EQ(12, slot.MoveFrom);
    EXPECT_EQ(28, slot.MoveTo);

    // Same position from an equal or shallower search: kept, even an exact result.
    StoreHash(Index, Key, 1, 2, 5, 70, 50, 100);
    StoreHash(Index, Key, 1, 2, 4, 70, 50, 100);
    EXPECT_EQ(120, slot.Score);
    EXPECT_EQ(BoundLower, slot.Bound);

    // Deeper: replaced; exact inside the window, upper bound at or below alpha0.
    StoreHash(Index, Key, 1, 2, 6, 70, 50, 100);
    EXPECT_EQ(BoundExact, slot.Bound);
    EXPECT_EQ(70, slot.Score);
    StoreHash(Index, Key, 1, 2, 7, 50, 50, 100);
    EXPECT_EQ(BoundUpper, slot.Bound);

    // Another position takes the slot whatever its depth; mate scores keep their sign.
    const int32_t other = Key + HashTableSize;
    StoreHash(Index, other, 3, 4, 1, -10005, -30001, 30001);
    EXPECT_EQ(other, KeyOfSlot(slot.Key, Index));
    EXPECT_EQ(1, slot.Depth);
    EXPECT_EQ(-10005, slot.Score);
}

TEST(SearchTable, NegativeKeysStayInRange) {
    EXPECT_EQ(HashTableSize - 1, HashIndex(-1));
    EXPECT_EQ(0, HashIndex(INT32_MIN));
    EXPECT_EQ(5, HashIndex(5 + 3 * HashTableSize));
}

// Slots keep a key without the bits their index gives; they must match exactly the keys a
// slot of whole keys matched, an unused (zero) slot included.
TEST(SearchTable, CompactKeysMatchAsWholeKeys) {
    EXPECT_TRUE(HoldsKey(0, 0));  // a zero-filled slot always held key 0
    EXPECT_FALSE(HoldsKey(0, HashTableSize));
    EXPECT_FALSE(HoldsKey(0, 5));
    for (int32_t key :
         {0, 1, 0x1234567, HashTableSize - 1, HashTableSize, INT32_MAX, -1, INT32_MIN}) {
        const uint16_t tag = KeyTag(key);
        EXPECT_TRUE(HoldsKey(tag, key)) << key;
        EXPECT_FALSE(HoldsKey(tag, key ^ HashTableSize)) << key;  // same index, other key
        EXPECT_FALSE(HoldsKey(tag, static_cast<int32_t>(key ^ 0x80000000u))) << key;
        EXPECT_EQ(key, KeyOfSlot(tag, HashIndex(key))) << key;
    }
}

}  // namespace
