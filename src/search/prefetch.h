// prefetch.h: what a move's child will read starts loading as soon as the move is made.
#pragma once

#include <cstdint>

#include "eval/eval.h"
#include "position/board.h"
#include "search/ttable.h"

// After a move: the slots the child will read (its table entry, its evaluation) start
// loading while the move's check tests run. `pliesLeft` is the child's depth above the
// parent's horizon: at 0 the child is a quiescence node, which never probes the table, and
// above 2 no evaluation is asked for there (only quiescence and futility evaluate). A slot
// loaded for nothing costs as much as one waited for.
inline void PrefetchChildTables(int32_t pliesLeft) {
    if (pliesLeft > 0) __builtin_prefetch(&HashTable[HashTable.Index(Pos.HashKey)]);
    if (pliesLeft <= 2) PrefetchEvalCaches();
}
