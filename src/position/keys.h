// keys.h: the 32-bit position keys and the key table kept in rand.dat.
#pragma once

#include <cstdint>

constexpr int KeyTableSize = 1536;  // [square 0..127][colour 0..1][kind 1..6]
extern int32_t KeyTable[KeyTableSize];

inline int32_t& KeyElement(int square, int colour, int kind) {
    return KeyTable[square * 12 + colour * 6 + (kind - 1)];
}

// Reads rand.dat from the working directory, or makes it from the random generator and
// writes it. A short or unreadable file counts as missing. Returns false when the table
// had to be made but could not be written (the engine plays on with the table in memory).
bool LoadKeyTable(const char* fileName = "rand.dat");

// Fills the table from the random generator as a missing file would, without any file.
void MakeKeyTable();

int32_t ComputeHashKey();
int32_t ComputePawnKey();
