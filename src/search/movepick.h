// movepick.h: helpers shared by the searches: move selection, check tests, history and
// pv-line updates.
#pragma once

#include <cstdint>
#include <cstring>

#include "eval/eval.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/movegen.h"
#include "search/search.h"
#include "search/ttable.h"

// After a move: the slots the child will read (its table entry, its evaluation) start
// loading while the move's check tests run. `pliesLeft` is the child's depth above the
// parent's horizon: at 0 the child is a quiescence node, which never probes the table, and
// above 2 no evaluation is asked for there (only quiescence and futility evaluate). A slot
// loaded for nothing costs as much as one waited for.
inline void PrefetchChildTables(int32_t pliesLeft) {
    if (pliesLeft > 0) __builtin_prefetch(&HashTable[HashIndex(Pos.HashKey)]);
    if (pliesLeft <= 2) PrefetchEvalCaches();
}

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

// A cut-off trains the history score of its move; the score stops at its largest value.
inline void AddHistory(int from, int to, int32_t bonus) {
    int32_t& h = HistoryTable[from][to];
    h = h > INT32_MAX - bonus ? INT32_MAX : h + bonus;
}

// PvText of `depth` := the move, then the text of depth - 1 (a node's improvement).
inline void PvPrepend(int32_t depth, const TMove& move) {
    TPvLine& line = PvLineAt(depth);
    const TPvLine& tail = PvLineAt(depth - 1);
    const int kept = tail.Length < PvCapacity ? tail.Length : PvCapacity - 1;
    line.Marker = kept == tail.Length ? tail.Marker : PvNoMarker;
    std::memmove(line.Moves + 1, tail.Moves, kept * sizeof(TPvMove));
    line.Moves[0] = {move.From, move.To};
    line.Length = static_cast<uint16_t>(kept + 1);
}

// PvText of `depth` := only a marker (or nothing).
inline void PvSetMarker(int32_t depth, uint8_t marker) {
    TPvLine& line = PvLineAt(depth);
    line.Length = 0;
    line.Marker = marker;
}
