// hash_index.h: the slot of a 32-bit position key in any of the engine's 2^21-entry tables
// (transposition table, evaluation and pawn caches).
#pragma once

#include <cstdint>

constexpr int HashBits = 21;
constexpr int32_t HashTableSize = 1 << HashBits;

// The low 21 bits: the remainder of the key by 2^21 for the non-negative keys the engine
// makes, and still in range for the negative keys a foreign rand.dat can produce.
inline int32_t HashIndex(int32_t key) { return key & (HashTableSize - 1); }

// A slot keeps its key in compact form: only the bits above the index (the index is the
// rest), marked as used. The tables take half the memory, and the search waits less for
// them. An unused slot holds key 0, as a zero-filled slot of whole keys did.
constexpr uint16_t KeyTagUsed = 0x8000;
static_assert(32 - HashBits < 16, "the key bits above the index must fit beside the mark");
inline uint16_t KeyTag(int32_t key) {
    return static_cast<uint16_t>(KeyTagUsed | (static_cast<uint32_t>(key) >> HashBits));
}
// True when a slot whose compact key is `tag` holds `key`, a key whose HashIndex is the
// slot's.
inline bool HoldsKey(uint16_t tag, int32_t key) {
    return tag == KeyTag(key) || (tag == 0 && key == 0);
}
// The whole key held by the slot at `index`.
inline int32_t KeyOfSlot(uint16_t tag, int32_t index) {
    if (tag == 0) return 0;
    const uint32_t high = static_cast<uint32_t>(tag & ~KeyTagUsed) << HashBits;
    return static_cast<int32_t>(high | static_cast<uint32_t>(index));
}
