// search_setup.h: a fresh search state on a FEN position, as a new engine process has it
// (the test program resets the engine before every test; this adds the search limits).
#pragma once

#include <gtest/gtest.h>

#include "eval/eval.h"
#include "host/random.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/ttable.h"

inline void SetUpSearch(const char* fen) {
    *Search = TSearch{};
    InitTables();
    ClearHashTable();
    ClearSearchTables();
    ThinkingOutput = false;
    TimeExpired = false;
    NodeCount = 0;
    TimeMode = 1;
    TimeLimit = 43200;
    ASSERT_TRUE(SetPositionFromFen(fen)) << fen;
    KeyHistory[0] = ComputeHashKey();
    SetSideWeights(PersonalityWeights{});
}

// Plays a move given as text and records its key, as the game cycle does.
inline void PlayGameMove(const char* text) {
    TMoveEntry move{};
    TextToMove(text, move);
    ASSERT_NE(NoSquare, move.From) << text;
    MakeMove(move);
    KeyHistory[GamePly] = ComputeHashKey();
}

// Is `move` a legal move of the current position?
inline bool IsLegalHere(const TMoveEntry& move) {
    GenerateMoves();
    bool found = false;
    for (int i = 0; i < MoveCount; ++i)
        found |= MoveList[i].From == move.From && MoveList[i].To == move.To &&
                 MoveList[i].Kind == move.Kind;
    if (!found) return false;
    MakeMove(move);
    GenerateCaptures();
    const bool legal = !KingCaptured;
    UnmakeMove();
    return legal;
}
