// The search's time manager: limits into a plan, xboard's own clock, the clock readings.
#include "search/time_manager.h"

#include <algorithm>
#include <climits>

#include "common/clock.h"
#include "search/search.h"

namespace {

constexpr int64_t MillisPerSecond = 1000;
constexpr int32_t TimedDepthLimit = 28;     // xboard under a clock: so deep that time decides
constexpr int32_t FirstTimedIteration = 6;  // from here on, under "level", an iteration starts
                                            // only while at most 80 % of the time is used
constexpr int32_t FirstSoftIteration = 2;   // UCI: the first iteration always runs
constexpr int32_t UciMaxMovesToGo = 40;     // a longer count shares no thinner than this
constexpr int32_t UciLastMoves = 2;         // this close to the control a move may take ...
constexpr int64_t UciLastShare = 7;         // ... 7/10 of what is left, others 2/5
constexpr int64_t UciShare = 4;             // (in tenths)
constexpr int64_t UciHardFactor = 3;        // the hard limit: 3 optimum times, within the cap
constexpr int64_t UciSoftTenths = 6;        // the soft limit: 60 % of the optimum
// Clocks and increments beyond 139 years (longer than any xboard level) are read as that
// long: the shares stay in range.
constexpr int64_t LongestClockMs = int64_t{1} << 42;

int64_t ClockMs(int64_t millis) { return std::clamp(millis, -LongestClockMs, LongestClockMs); }
int64_t IncrementMs(const TSearchLimits& limits) {
    return std::clamp<int64_t>(limits.IncrementMs, 0, LongestClockMs);  // none below zero
}

// xboard's designed allocation: the per-move limit CheckTime obeys, and the 80 % rule.
void PlanXboardClock(const TSearchLimits& limits, TSearchPlan& plan) {
    if (limits.MoveTimeMs) {  // "st": exactly this, no 80 % rule
        plan.TimeLimitMs = std::max<int64_t>(*limits.MoveTimeMs, 0);
        return;
    }
    const int64_t left = ClockMs(*limits.TimeLeftMs);
    if (limits.MovesToGo > 0) {
        // Half the clock spread over the moves to go, half as on an open-ended clock.
        const int64_t half = left / 2;
        plan.TimeLimitMs = half / limits.MovesToGo + half / AllocationMoves;
    } else {
        plan.TimeLimitMs = left / AllocationMoves + IncrementMs(limits);
    }
    plan.SoftFromDepth = FirstTimedIteration;
    plan.SoftLimitMs = plan.TimeLimitMs * 8 / 10 + 1;  // at most 80 % gone: the next one starts
}

// UCI's budget: an optimum share of the clock less the overhead, never more than a share
// of what is left, so that the moves after this one keep time.
void PlanUciClock(const TSearchLimits& limits, int64_t overheadMs, TSearchPlan& plan) {
    plan.SoftFromDepth = FirstSoftIteration;
    std::optional<int64_t> cap;
    if (limits.TimeLeftMs) {
        const int64_t available = std::max<int64_t>(ClockMs(*limits.TimeLeftMs) - overheadMs, 1);
        const int64_t moves =
            limits.MovesToGo > 0 ? std::min(limits.MovesToGo, UciMaxMovesToGo) : AllocationMoves;
        cap = available * (moves <= UciLastMoves ? UciLastShare : UciShare) / 10;
        const int64_t optimum = std::min(available / moves + IncrementMs(limits) * 3 / 4, *cap);
        plan.HardLimitMs = std::max<int64_t>(std::min(optimum * UciHardFactor, *cap), 1);
        plan.SoftLimitMs = std::max<int64_t>(optimum * UciSoftTenths / 10, 1);
    }
    if (limits.MoveTimeMs) {
        // The time asked for, less the overhead; within the clock's cap when a clock is given.
        int64_t millis = std::max<int64_t>(ClockMs(*limits.MoveTimeMs) - overheadMs, 1);
        if (cap) millis = std::max<int64_t>(std::min(millis, *cap), 1);
        plan.HardLimitMs = plan.SoftLimitMs = millis;
    }
}

}  // namespace

TSearchPlan PlanSearch(const TSearchLimits& limits, TTimeRules rules, int64_t overheadMs) {
    TSearchPlan plan;
    plan.NodeLimit = std::max<int64_t>(limits.Nodes, 0);
    const int32_t openDepth = rules == UciRules ? MaxSearchDepth : TimedDepthLimit;
    plan.DepthLimit = limits.Depth > 0 ? limits.Depth : openDepth;
    if (limits.Infinite || (!limits.TimeLeftMs && !limits.MoveTimeMs)) return plan;
    if (rules == XboardRules)
        PlanXboardClock(limits, plan);
    else
        PlanUciClock(limits, overheadMs, plan);
    return plan;
}

void TTimeControl::SetFixedDepth(int32_t depth) {
    TimeMode = FixedDepthMode;
    DepthLimit = std::max<int32_t>(depth, 1);  // no search would leave no move
    TSearchLimits limits;
    limits.Depth = DepthLimit;
    Plan = PlanSearch(limits, XboardRules, OverheadMs);
}

void TTimeControl::SetFixedTime(int32_t seconds) { SetMoveTimeMs(seconds * MillisPerSecond); }

void TTimeControl::SetMoveTimeMs(int64_t millis) {
    TimeMode = FixedTimeMode;
    DepthLimit = TimedDepthLimit;
    MoveTimeMs = std::max<int64_t>(millis, 0);
    TSearchLimits limits;
    limits.MoveTimeMs = MoveTimeMs;
    limits.Depth = DepthLimit;
    Plan = PlanSearch(limits, XboardRules, OverheadMs);
}

void TTimeControl::SetIncremental(int32_t baseSeconds, int32_t incrementSeconds) {
    TimeMode = IncrementalMode;
    DepthLimit = TimedDepthLimit;
    TimeLeftMs = baseSeconds * MillisPerSecond;
    IncrementMs = incrementSeconds * MillisPerSecond;
    Plan = PlanSearch(FirstShare(), XboardRules, OverheadMs);
}

void TTimeControl::SetPeriods(int32_t moves, int32_t periodSeconds) {
    TimeMode = PeriodMode;
    DepthLimit = TimedDepthLimit;
    MovesLeft = MovesPerPeriod = std::max<int32_t>(moves, 1);
    Period = 0;
    TimeLeftMs = PeriodMs = periodSeconds * MillisPerSecond;
    IncrementMs = 0;
    Plan = PlanSearch(FirstShare(), XboardRules, OverheadMs);
}

TSearchLimits TTimeControl::FirstShare() const {
    TSearchLimits limits;
    limits.TimeLeftMs = TimeLeftMs;
    limits.Depth = DepthLimit;
    return limits;
}

TSearchLimits TTimeControl::ChargeMove(const TGameClock& game) {
    // The last search, also when the last move came from the book, and the time spent
    // outside the search on each move.
    const int64_t used = LastSearchMs + OverheadMs;
    TSearchLimits limits;
    limits.Depth = DepthLimit;
    switch (TimeMode) {
        case FixedTimeMode:
            limits.MoveTimeMs = MoveTimeMs;
            break;
        case IncrementalMode:
            TimeLeftMs = game.TimeLeftMs ? ClockMs(*game.TimeLeftMs) : TimeLeftMs - used;
            limits.TimeLeftMs = TimeLeftMs;
            limits.IncrementMs = IncrementMs;
            if (IncrementMs > 0) TimeLeftMs += IncrementMs;  // this move's increment
            break;
        case PeriodMode: {
            const int32_t moveIndex = std::max(game.MoveNumber, 1) - 1;
            TimeLeftMs -= used;
            if (moveIndex / MovesPerPeriod != Period) {  // unused time is not carried over
                Period = moveIndex / MovesPerPeriod;
                TimeLeftMs = PeriodMs;
            }
            if (game.TimeLeftMs) TimeLeftMs = ClockMs(*game.TimeLeftMs);
            MovesLeft = MovesPerPeriod - moveIndex % MovesPerPeriod;
            limits.TimeLeftMs = TimeLeftMs;
            limits.MovesToGo = MovesLeft;
            break;
        }
        default:  // fixed depth: nothing to charge
            break;
    }
    return limits;
}

void TTimeControl::Allocate(const TGameClock& game) {
    Plan = PlanSearch(ChargeMove(game), XboardRules, OverheadMs);
}

void TSearchClock::StartClock() {
    SearchStart = StartTime = ClockNow = MonotonicMillis();
    IterationStartMs = PonderedMs = 0;
}

void TSearchClock::ReadClock() { ClockNow = MonotonicMillis(); }

void TSearchClock::RecordElapsed() {
    ReadClock();
    ElapsedMs = std::max<int64_t>(ClockNow - StartTime, 0);
    ElapsedSeconds =
        static_cast<int32_t>(std::min<int64_t>(ElapsedMs / MillisPerSecond, INT32_MAX));
}

void TSearchClock::StartHitPlan(int64_t hitMs, int32_t depth) {
    // The pondered time is not granted twice: counted from the start, the limits never let
    // a hit spend more clock than the same search begun at the hit. The iteration running
    // began with no clock; one the plan would not have begun ends now. A hit read before
    // the search began has pondered nothing.
    PonderedMs = std::clamp<int64_t>(hitMs - StartTime, 0, LongestClockMs);
    Plan = HitPlan;
    if (depth >= Plan.SoftFromDepth && IterationStartMs >= Plan.SoftLimitMs)
        Plan.HardLimitMs = std::min(Plan.HardLimitMs, PonderedMs);
    Pondering = false;
}

void TSearchClock::StopClock() {
    ReadClock();
    LastSearchMs = std::max<int64_t>(ClockNow - SearchStart, 0);
}
