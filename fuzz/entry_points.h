// entry_points.h: one function per kind of outside input (FEN, rand.dat, tarnwick.ini, book
// files, PGN, xboard and UCI protocol lines). Each feeds its bytes through the engine's own readers
// and checks what must hold afterwards; a fault aborts or trips a sanitizer. The libFuzzer targets
// in this folder call them, and so does the regression test that replays every input kept under
// fuzz/regressions/.
#pragma once

#include <cstddef>
#include <cstdint>

void FuzzFen(const uint8_t* data, size_t size);
void FuzzKeyFile(const uint8_t* data, size_t size);
void FuzzConfig(const uint8_t* data, size_t size);
void FuzzBook(const uint8_t* data, size_t size);
void FuzzPgn(const uint8_t* data, size_t size);
void FuzzProtocol(const uint8_t* data, size_t size);
void FuzzUci(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* Name;  // also the folder of its regression inputs and seeds
    void (*Run)(const uint8_t* data, size_t size);
};

inline constexpr FuzzTarget FuzzTargets[] = {
    {"fen", FuzzFen}, {"keyfile", FuzzKeyFile},   {"config", FuzzConfig}, {"book", FuzzBook},
    {"pgn", FuzzPgn}, {"protocol", FuzzProtocol}, {"uci", FuzzUci},
};
