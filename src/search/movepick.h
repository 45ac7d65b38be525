// movepick.h: the order in which the searches take their moves: picking the best one at a
// time, or sorting the rest at once.
#pragma once

#include <cstdint>
#include <cstring>

#include "position/board.h"
#include "position/movegen.h"

// Killers order just above every pawn capture and below every piece capture.
constexpr int32_t Killer2Score = CaptureBase + PieceValue[Pawn];
constexpr int32_t Killer1Score = Killer2Score + 1;

// Brings the untaken move with the highest ordering score to slot i; among equal scores the
// earliest in the list wins. The skipped moves shift up one slot, so their order is kept.
inline void PickNextMove(TMoveEntry* list, int i, int count) {
    int best = i;
    int32_t bestScore = list[i].Score;  // kept in a register, not read back from the list
    for (int j = i + 1; j < count; ++j)
        if (list[j].Score > bestScore) {
            best = j;
            bestScore = list[j].Score;
        }
    if (best == i) return;
    const TMoveEntry chosen = list[best];
    std::memmove(list + i + 1, list + i, (best - i) * sizeof(TMoveEntry));
    list[i] = chosen;
}

// Sorts the moves by ordering score, highest first, keeping the order of equal scores: the
// order in which PickNextMove would bring them one by one. Insertion sort, in place.
inline void SortByScore(TMoveEntry* moves, int count) {
    for (int i = 1; i < count; ++i) {
        const TMoveEntry m = moves[i];
        int j = i;
        for (; j > 0 && moves[j - 1].Score < m.Score; --j) moves[j] = moves[j - 1];
        moves[j] = m;
    }
}
