// The search object, its time control and the time check.
#include "search/search.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/clock.h"
#include "search/ttable.h"

TSearch* Search = nullptr;

namespace {

constexpr int64_t MillisPerSecond = 1000;
constexpr int64_t FixedDepthMs = 43'200'000;  // "sd": so long that the depth decides
constexpr int32_t TimedDepthLimit = 28;       // "st" and "level": so deep that time decides
constexpr int64_t ClockJumpFactor = 10;       // a recorded time beyond this many limits

}  // namespace

void CreateSearch() {
    if (!Search) Search = new TSearch;
}

void TSearch::NewGame() {
    std::memset(History, 0, sizeof History);
    ResignCount = 0;
}

void TSearch::ClearTables() {
    std::memset(PvLines, 0, sizeof PvLines);
    std::memset(Killers, 0, sizeof Killers);
    LastLine = TPvLine{};
    LastScore = 0;
    RootBest = TMoveEntry{};
}

void FreeSearch() {
    delete Search;
    Search = nullptr;
}

void TTimeControl::SetFixedDepth(int32_t depth) {
    DepthLimit = std::max<int32_t>(depth, 1);  // no search would leave no move
    TimeLimitMs = FixedDepthMs;
    TimeMode = FixedDepthMode;
}

void TTimeControl::SetFixedTime(int32_t seconds) { SetMoveTimeMs(seconds * MillisPerSecond); }

void TTimeControl::SetMoveTimeMs(int64_t millis) {
    TimeLimitMs = std::max<int64_t>(millis, 0);
    DepthLimit = TimedDepthLimit;
    TimeMode = FixedTimeMode;
}

void TTimeControl::SetIncremental(int32_t baseSeconds, int32_t incrementSeconds) {
    DepthLimit = TimedDepthLimit;
    TimeMode = IncrementalMode;
    TimeLeftMs = baseSeconds * MillisPerSecond;
    TimeLimitMs = TimeLeftMs / MovesToGo;
    IncrementMs = incrementSeconds * MillisPerSecond;
}

void TTimeControl::SetPeriods(int32_t moves, int32_t periodSeconds) {
    DepthLimit = TimedDepthLimit;
    TimeMode = PeriodMode;
    MovesLeft = MovesPerPeriod = std::max<int32_t>(moves, 1);
    TimeLeftMs = PeriodMs = periodSeconds * MillisPerSecond;
    TimeLimitMs = TimeLeftMs / MovesToGo;
    IncrementMs = 0;
}

void TTimeControl::Allocate() {
    // The last search, also when the last move came from the book, and the time spent
    // outside the search on each move.
    const int64_t used = LastSearchMs + MoveOverheadMs;
    if (TimeMode == IncrementalMode) {
        TimeLeftMs -= used;
        TimeLimitMs = TimeLeftMs / MovesToGo;
        if (IncrementMs > 0) {
            TimeLimitMs += IncrementMs;
            TimeLeftMs += IncrementMs;
        }
    } else if (TimeMode == PeriodMode) {
        if (MovesLeft > INT32_MIN) --MovesLeft;
        TimeLeftMs -= used;
        if (MovesLeft == 0) {  // a new period; unused time is not carried over
            MovesLeft = MovesPerPeriod;
            TimeLeftMs = PeriodMs;
        }
        const int64_t half = TimeLeftMs / 2;
        TimeLimitMs = half / std::max(MovesLeft, 1) + half / MovesToGo;
    }
}

void TTimeControl::StartClock() { SearchStart = StartTime = ClockNow = MonotonicMillis(); }

void TTimeControl::ReadClock() { ClockNow = MonotonicMillis(); }

void TTimeControl::RecordElapsed() {
    ReadClock();
    ElapsedMs = std::max<int64_t>(ClockNow - StartTime, 0);
    ElapsedSeconds =
        static_cast<int32_t>(std::min<int64_t>(ElapsedMs / MillisPerSecond, INT32_MAX));
}

void TTimeControl::StopClock() {
    ReadClock();
    LastSearchMs = std::max<int64_t>(ClockNow - SearchStart, 0);
}

bool TSearch::HostLimitReached() const {
    return StopRequested.load(std::memory_order_relaxed) ||
           (HardLimitMillis > 0 && Time.ElapsedMillis() >= HardLimitMillis) ||
           (NodeLimit > 0 && Nodes >= NodeLimit);
}

bool TSearch::CheckTime() {
    Time.ReadClock();
    if (HostLimitReached()) {
        TimeExpired = true;
        return true;
    }
    if (Time.ElapsedMillis() < Time.TimeLimitMs) return false;
    if (IterationDepth <= 3) return false;  // the first three iterations always finish
    TimeExpired = true;
    // A limit of zero or less (a clock run out) has no time to compare with: stop.
    if (Time.TimeLimitMs <= 0) return true;
    if (Time.TimeLimitMs * ClockJumpFactor >= Time.ElapsedMs) return true;
    // The recorded time is beyond ten times the limit: the clock jumped; start afresh.
    Time.StartTime = Time.ClockNow;
    TimeExpired = false;
    return false;
}
