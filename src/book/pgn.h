// pgn.h: reads games from PGN text and finds the moves their SAN names.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "position/movegen.h"

struct PgnMove {
    std::string San;
    int Line;  // line of the file where the move stands
};

struct PgnGame {
    int Line = 0;     // first line of the game
    std::string Fen;  // start position from the FEN tag; empty: the initial position
    int FenLine = 0;
    std::vector<PgnMove> Moves;  // main line only: comments, variations and NAGs are dropped
    std::string Result = "*";    // "1-0", "0-1", "1/2-1/2" or "*"
    std::string Error;           // non-empty: the game is malformed and must be skipped
    int ErrorLine = 0;
};

// Streams games from a PGN file. Never reads a token or tag beyond a fixed length, so a
// damaged file yields errors, not unbounded memory.
class PgnReader {
   public:
    explicit PgnReader(std::FILE* file) : file_(file) {}
    bool Next(PgnGame& game);  // false at the end of the file

   private:
    int Get();
    void Unget(int c);
    void ReadTag(PgnGame& game);
    void SkipComment(PgnGame& game);
    void Fail(PgnGame& game, const std::string& message, int line);

    std::FILE* file_;
    int line_ = 1;
    int pending_ = -2;  // one character pushed back, -2 when none
    int column_ = 0;    // column of the character Get returned last (1 = first of its line)
    int previousColumn_ = 0;
};

// The legal move of the current position that the SAN text names ("Nbd7", "exd6", "O-O",
// "e8=Q+"). On failure returns false and says why in `error`.
bool SanToMove(std::string_view san, TMoveEntry& move, std::string& error);
