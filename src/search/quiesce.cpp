// The quiescence search: captures and queen promotions beyond the horizon, with stand pat
// and delta pruning.
#include <cstring>

#include "eval/eval.h"
#include "position/board.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "search/movepick.h"
#include "search/search.h"

namespace {

constexpr int32_t DeltaMargin = 125;

}  // namespace

int32_t TSearch::Quiesce(int32_t alpha, int32_t beta) {
    // Steps 1 to 4. Stand pat: the side to move need not capture; alpha is not raised to it.
    ++NodeCount;
    const int32_t stand = Evaluate(true);
    if (stand >= beta) return beta;
    int32_t best = stand;

    // Step 5. The capture that led here left the mover's king en prise.
    GenerateCaptures();
    if (KingCaptured) return QuiesceKingCaptureScore;

    // Step 6. Nothing to resolve, or no room left on the position stacks.
    const int count = MoveCount;
    if (count == 0 || GamePly >= MaxGamePly) return stand;
    TMoveEntry list[MaxMoves];
    std::memcpy(list, MoveList, count * sizeof(TMoveEntry));

    // Step 7.
    for (int i = 0; i < count; ++i) {
        PickNextMove(list, i, count);
        const TMoveEntry& move = list[i];
        // Delta pruning: a plain capture that cannot lift the score near alpha.
        if (move.Kind == MoveCapture &&
            int64_t{PieceValue[PieceKindAt(move.To)]} + stand < int64_t{alpha} - DeltaMargin)
            continue;
        MakeMove(move);
        const int32_t score = -Quiesce(-beta, -alpha);
        UnmakeMove();
        if (score > best) best = score;
        if (best >= beta) return best;
        if (best > alpha) alpha = best;
    }
    return best;
}
