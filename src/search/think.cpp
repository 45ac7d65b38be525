// Iterative deepening under an aspiration window, the final thinking line and resigning.
#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

#include "common/random.h"
#include "position/board.h"
#include "position/movegen.h"
#include "search/search.h"
#include "search/ttable.h"

namespace {

constexpr int32_t SingleMoveDepth = 3;  // with one legal move the search stops here

// Window bounds stay inside the table's 16-bit scores, whatever ASPIRATION_WINDOW says.
constexpr int64_t WindowLimit = 32767;
int32_t WindowBound(int64_t v) {
    return static_cast<int32_t>(std::clamp(v, -WindowLimit, WindowLimit));
}

// A long game drops its oldest plies so that the search has room on the position stacks.
void KeepSearchRoom() {
    const int limit = MaxGamePly - SearchRoom;
    if (GamePly > limit) ShiftHistory(GamePly - limit);
}

// The move to play must belong to this position and be one the search may play, whatever
// the search left (it cannot be stale, illegal or unlisted while an allowed one exists).
void EnsureAllowedMove(TMoveEntry& move, const TMoveList& allowed) {
    if (allowed.Count > 0 && !allowed.Find(move)) move = allowed[0];
}

}  // namespace

void Think(int32_t maxDepth) {
    CreateSearch();
    Search->Think(maxDepth);
}

void TSearch::SendFinalLine(int32_t firstScore) {
    const bool resign = ResignRuleFires(firstScore);
    if (!Listener) return;
    Listener->FinalLine(ThinkingLine(IterationDepth, LastScore, LastShown, 0));
    if (resign) Listener->Resign();
}

bool TSearch::ResignRuleFires(int32_t firstScore) {
    if (LastScore < RESIGN_VALUE && firstScore < RESIGN_BOARD_VAL) {
        if (ResignCount < INT32_MAX) ++ResignCount;
        return ResignCount >= RESIGN_DURATION;
    }
    ResignCount = 0;
    return false;
}

void TSearch::PlayAsLevel(bool onlyMove) {
    if (RankedCount > 1)
        RootBest = Ranked[PickLevelLine(Ranked, RankedCount, Level, RandomBelow(INT32_MAX))].Move;
    // A person across the board gets time to think too: the level thinks about as long as
    // its time control would let a full search start iterations; an only move goes at
    // once. A stop, a node limit or the hard limit ends the wait.
    const int64_t wait =
        std::min({Time.Plan.SoftLimitMs, Time.Plan.TimeLimitMs, Time.Plan.HardLimitMs});
    if (onlyMove || wait >= UntimedLimitMs) return;
    const bool expired = TimeExpired;
    while (!CheckTime() && Time.ElapsedMillis() < wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    TimeExpired = expired;
}

void TSearch::Think(int32_t maxDepth) {
    // At least one iteration, so that RootBest always belongs to this position.
    maxDepth = std::clamp(maxDepth, 1, MaxSearchDepth);
    KeepSearchRoom();

    // A fresh count, the full window and a fresh clock.
    int32_t firstScore = 0;
    const TMoveList allowed = AllowedRootMoves();
    const bool single = allowed.Count <= 1;
    RankedCount = 0;
    Nodes = 0;
    int32_t alpha = -FullWindow, beta = FullWindow;
    TimeExpired = false;
    MateProofs = TMateProofs{};  // a proof cut short by its budget may succeed with new hints
    const bool limited = IsLimitedElo(LevelElo);
    Level = limited ? PlanStrength(LevelElo) : TStrengthPlan{0, 1, 0, 0};
    Time.StartClock();

    // Iterative deepening, one ply at a time.
    for (int32_t depth = 1; depth <= maxDepth; ++depth) {
        // No new iteration past the soft limit (under "level", 80 % of the time, from the
        // sixth iteration on).
        Time.ReadClock();
        if (depth >= Time.Plan.SoftFromDepth && Time.ElapsedMillis() >= Time.Plan.SoftLimitMs)
            break;
        // A level sees no further than its budget.
        if (limited && Nodes >= Level.NodeBudget) break;

        // Aspiration window: a result outside the window is searched again with the full one.
        IterationDepth = depth;
        CheckExtLimit = depth / 2;
        DeepestPly = GamePly;
        int32_t score = RootSearch(depth, alpha, beta);
        if (score >= beta || score <= alpha) score = RootSearch(depth, -FullWindow, FullWindow);
        alpha = WindowBound(int64_t{score} - ASPIRATION_WINDOW);
        beta = WindowBound(int64_t{score} + ASPIRATION_WINDOW);

        // Record the first score (for the resign rule); MultiPV's further lines; the time
        // used.
        if (depth == 1) firstScore = score;
        if (LinesSearched() > 1) SearchMoreLines(depth, score);
        Time.RecordElapsed();

        if (CheckTime()) {
            SendFinalLine(firstScore);
            break;
        }

        // A single legal move needs no deep search.
        if (single && depth >= SingleMoveDepth) break;
    }
    if (limited) PlayAsLevel(single);
    EnsureAllowedMove(RootBest, allowed);
    Time.StopClock();
    if (Listener) Listener->BestMove(RootBest);
}
