// search_setup.h: a fresh search state on a FEN position, as a new engine process has it
// (the test program resets the engine before every test; this adds the search limits).
#pragma once

#include <gtest/gtest.h>

#include "common/random.h"
#include "eval/eval.h"
#include "host/play.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/legal.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/ttable.h"

inline void SetUpSearch(const char* fen) {
    FreeSearch();
    CreateSearch();
    InitTables();
    ClearHashTable();
    ASSERT_TRUE(SetPositionFromFen(fen)) << fen;
    KeyHistory[0] = ComputeHashKey();
    SetSideWeights(PersonalityWeights{}, Pos.SideToMove);
}

// A request that only the depth limits, with the default settings; no listener: silent.
inline TSearchRequest DepthRequest(int32_t depth, TSearchListener* listener = nullptr) {
    TSearchLimits limits;
    limits.Depth = depth;
    TSearchRequest request;
    request.Plan = PlanSearch(limits, XboardRules, 0);
    request.Plan.DepthLimit = depth;  // 0 too: Think searches at least one iteration
    request.Listener = listener;
    return request;
}

// Searches the position set up to `depth`.
inline const TSearchResult& Think(int32_t depth) { return Search->Think(DepthRequest(depth)); }

// Plays the generated move named by `text` (the first, a queen, for a promotion) and
// records its key, as the game cycle does. Illegal moves too: some tests need one.
inline void PlayGameMove(const char* text) {
    TMoveList list;
    GenerateMoves(list);
    const TMoveEntry* move = nullptr;
    for (const TMoveEntry& m : list)
        if (!move && MoveToText(m) == text) move = &m;
    ASSERT_TRUE(move) << text;
    MakeMove(*move);
    RecordKey();
}

// Is `move` a legal move of the current position?
inline bool IsLegalHere(const TMoveEntry& move) { return LegalMoves().Find(move) != nullptr; }
