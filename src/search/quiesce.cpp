// The quiescence search: captures and queen promotions beyond the horizon, with stand pat
// and delta pruning.
#include <algorithm>

#include "eval/eval.h"
#include "position/board.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/movepick.h"
#include "search/prefetch.h"
#include "search/search.h"

namespace {

constexpr int32_t DeltaMargin = 125;

}  // namespace

int32_t TSearch::Quiesce(int32_t alpha, int32_t beta) {
    ++Nodes;
    DeepestPly = std::max(DeepestPly, GamePly);
    // The captures are listed first, though a stand-pat cut-off may leave them unused: the
    // list needs nothing from the evaluation, and the processor makes it while the
    // evaluation's cache slot is still on its way from memory.
    TMoveList list;
    GenerateCaptures(list);

    // Stand pat: the side to move need not capture; alpha is not raised to it.
    const int32_t stand = Evaluate(true);
    if (stand >= beta) return beta;
    int32_t best = stand;

    // The capture that led here left the mover's king en prise.
    if (list.KingCaptured) return QuiesceKingCaptureScore;

    // Nothing to resolve, or no room left on the position stacks.
    const int count = list.Count;
    if (count == 0 || GamePly >= MaxGamePly) return stand;

    // The captures, best first.
    for (int i = 0; i < count; ++i) {
        PickNextMove(list.Moves, i, count);
        const TMoveEntry& move = list[i];
        // Delta pruning: a plain capture that cannot lift the score near alpha.
        if (move.Kind == MoveCapture &&
            int64_t{PieceValue[PieceKindAt(move.To)]} + stand < int64_t{alpha} - DeltaMargin)
            continue;
        MakeMove(move);
        PrefetchEvalCaches();
        const int32_t score = -Quiesce(-beta, -alpha);
        UnmakeMove();
        if (score > best) best = score;
        if (best >= beta) return best;
        if (best > alpha) alpha = best;
    }
    return best;
}
