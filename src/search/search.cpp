// The search object, its time control and the time check.
#include "search/search.h"

#include <algorithm>
#include <limits>

#include "common/clock.h"
#include "search/ttable.h"

TSearch* Search = nullptr;
std::atomic<bool> SearchStopRequested{false};

namespace {

constexpr int32_t FixedDepthSeconds = 43200;  // "sd": so long that the depth decides
constexpr int32_t TimedDepthLimit = 28;       // "st" and "level": so deep that time decides
constexpr int32_t ClockJumpFactor = 10;       // a recorded time beyond this many limits

// Clock arithmetic never wraps: results are held to the 32-bit range.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t ElapsedWholeSeconds(int64_t from, int64_t to) {
    const uint64_t millis =
        to >= from ? uint64_t(to) - uint64_t(from) : uint64_t(from) - uint64_t(to);
    return static_cast<int32_t>(std::min<uint64_t>(millis / 1000, INT32_MAX));
}

void CreateSearch() {
    if (!Search) Search = new TSearch;
}

void FreeSearch() {
    delete Search;
    Search = nullptr;
}

void TTimeControl::SetFixedDepth(int32_t depth) {
    DepthLimit = std::max<int32_t>(depth, 1);  // no search would leave no move
    TimeLimit = FixedDepthSeconds;
    TimeMode = FixedDepthMode;
}

void TTimeControl::SetFixedTime(int32_t seconds) {
    TimeLimit = std::max<int32_t>(seconds, 0);
    DepthLimit = TimedDepthLimit;
    TimeMode = FixedTimeMode;
}

void TTimeControl::SetIncremental(int32_t baseSeconds, int32_t incrementSeconds) {
    DepthLimit = TimedDepthLimit;
    TimeMode = IncrementalMode;
    TimeLeft = baseSeconds;
    TimeLimit = TimeLeft / MovesToGo;
    Increment = incrementSeconds;
}

void TTimeControl::SetPeriods(int32_t moves, int32_t periodSeconds) {
    DepthLimit = TimedDepthLimit;
    TimeMode = PeriodMode;
    MovesLeft = MovesPerPeriod = std::max<int32_t>(moves, 1);
    TimeLeft = PeriodTime = periodSeconds;
    TimeLimit = TimeLeft / MovesToGo;
    Increment = 0;
}

void TTimeControl::Allocate() {
    if (TimeMode == IncrementalMode) {
        TimeLeft = Saturate(int64_t{TimeLeft} - LastSearchSeconds);
        TimeLimit = TimeLeft / MovesToGo;
        if (Increment > 0) {
            TimeLimit = Saturate(int64_t{TimeLimit} + Increment);
            TimeLeft = Saturate(int64_t{TimeLeft} + Increment);
        }
    } else if (TimeMode == PeriodMode) {
        MovesLeft = Saturate(int64_t{MovesLeft} - 1);
        // The previous search's readings, also when the last move came from the book.
        TimeLeft = Saturate(int64_t{TimeLeft} - ElapsedWholeSeconds(StartTime, ClockNow));
        if (MovesLeft == 0) {  // a new period; unused time is not carried over
            MovesLeft = MovesPerPeriod;
            TimeLeft = PeriodTime;
        }
        const int32_t half = TimeLeft / 2;
        TimeLimit = half / std::max(MovesLeft, 1) + half / MovesToGo;
    }
}

void TTimeControl::StartClock() { StartTime = ClockNow = MonotonicMillis(); }

void TTimeControl::ReadClock() { ClockNow = MonotonicMillis(); }

void TTimeControl::RecordElapsed() {
    ReadClock();
    ElapsedSeconds = ElapsedWholeSeconds(StartTime, ClockNow);
}

bool TSearch::HostLimitReached() const {
    return SearchStopRequested.load(std::memory_order_relaxed) ||
           (HardLimitMillis > 0 && Time.ElapsedMillis() >= HardLimitMillis) ||
           (NodeLimit > 0 && NodeCount >= NodeLimit);
}

bool TSearch::CheckTime() {
    Time.ReadClock();
    if (HostLimitReached()) {
        TimeExpired = true;
        return true;
    }
    if (ElapsedWholeSeconds(Time.StartTime, Time.ClockNow) < Time.TimeLimit) return false;
    if (IterationDepth <= 3) return false;  // the first three iterations always finish
    TimeExpired = true;
    // A limit of zero or less (a clock run out) has no time to compare with: stop.
    if (Time.TimeLimit <= 0) return true;
    if (int64_t{Time.TimeLimit} * ClockJumpFactor >= Time.ElapsedSeconds) return true;
    // The recorded time is beyond ten times the limit: the clock jumped; start afresh.
    Time.StartTime = Time.ClockNow;
    TimeExpired = false;
    return false;
}
