// A pondering search: no clock until the hit, then the timed plan with its time counted from
// the search's start, so that a hit never spends more clock than a search begun at the hit.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/clock.h"
#include "host/play.h"
#include "search/search.h"

namespace {

constexpr int64_t PonderedMs = 10'000;
constexpr int64_t SoftMs = 100, HardMs = 300;

TSearchPlan TimedPlan(int64_t softMs = SoftMs, int64_t hardMs = HardMs) {
    TSearchPlan plan;
    plan.SoftFromDepth = 2;
    plan.SoftLimitMs = softMs;
    plan.HardLimitMs = hardMs;
    return plan;
}

TEST(SearchPonder, HitPlanCountsThePonderedTime) {
    struct Case {
        const char* what;
        int64_t hitMs;             // from the search's start
        int64_t iterationStartMs;  // the iteration running at the hit began then ...
        int32_t depth;             // ... at this depth
        int64_t hardMs;            // the hit plan's hard limit ...
        int64_t expectedHardMs;    // ... as the search then obeys it
        int64_t expectedPonderedMs;
    };
    // clang-format off
    const Case cases[] = {
        {"early hit: the budget less the time pondered",   50,    0, 3, HardMs,    HardMs,    50},
        {"the budget spent: the hard limit has passed", 10'000,  80, 9, HardMs,    HardMs,    10'000},
        {"an iteration begun past the soft limit ends", 250,    150, 5, HardMs,    250,       250},
        {"one begun before it runs on",                  250,    99, 5, HardMs,    HardMs,    250},
        {"the first iteration always runs",              250,   150, 1, HardMs,    HardMs,    250},
        {"a hit read before the search pondered nothing", -500,   0, 1, HardMs,    HardMs,    0},
        {"a plan without a clock stays without one",    10'000, 150, 9, NoLimitMs, NoLimitMs, 10'000},
    };
    // clang-format on
    constexpr int64_t Start = 1'000'000;  // any clock reading
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSearchClock clock;
        clock.StartTime = clock.SearchStart = Start;
        clock.Pondering = true;
        clock.HitPlan = TimedPlan(c.hardMs == NoLimitMs ? NoLimitMs : SoftMs, c.hardMs);
        clock.IterationStartMs = c.iterationStartMs;
        clock.StartHitPlan(Start + c.hitMs, c.depth);
        EXPECT_FALSE(clock.Pondering);
        EXPECT_EQ(c.expectedPonderedMs, clock.PonderedMs);
        EXPECT_EQ(c.expectedHardMs, clock.Plan.HardLimitMs);
        EXPECT_EQ(clock.HitPlan.SoftLimitMs, clock.Plan.SoftLimitMs);
        EXPECT_EQ(clock.HitPlan.TimeLimitMs, clock.Plan.TimeLimitMs);
        // Never later than the same search begun at the hit.
        if (c.hardMs != NoLimitMs) {
            EXPECT_LE(clock.Plan.HardLimitMs, std::max<int64_t>(c.hitMs, 0) + c.hardMs);
        }
    }
}

// The state "go ponder" leaves: an untimed plan, the timed one waiting, the search ten
// seconds into its tenth iteration, begun a second ago. Restored by the destructor: the
// search object is shared by every test.
struct PonderingSearch {
    TSearchClock& Time;
    TSearchSignals Signals;
    explicit PonderingSearch(const TSearchPlan& hitPlan) : Time((CreateSearch(), Search->Time)) {
        Time = TSearchClock{};
        Time.Plan = TSearchPlan{};
        Time.HitPlan = hitPlan;
        Time.Pondering = true;
        Time.StartTime = MonotonicMillis() - PonderedMs;
        Time.IterationStartMs = PonderedMs - 1000;
        Search->IterationDepth = 10;
        Search->Request.Signals = &Signals;
    }
    ~PonderingSearch() {
        Time = TSearchClock{};
        Search->Request.Signals = nullptr;
        Search->TimeExpired = false;
        Search->IterationDepth = 0;
    }
};

TEST(SearchPonder, TimeCheckTakesTheHit) {
    {
        // No clock until the hit; then ten seconds pondered have spent a budget of 300 ms.
        PonderingSearch s(TimedPlan());
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_TRUE(s.Time.Pondering);
        EXPECT_EQ(NoLimitMs, s.Time.Plan.HardLimitMs);
        s.Signals.PonderHitMs = MonotonicMillis();
        EXPECT_TRUE(Search->CheckTime());
        EXPECT_FALSE(s.Time.Pondering);
    }
    {
        // A budget not yet spent goes on, its limits where they were.
        constexpr int64_t LongSoftMs = 5 * PonderedMs, LongHardMs = 6 * PonderedMs;
        PonderingSearch s(TimedPlan(LongSoftMs, LongHardMs));
        s.Signals.PonderHitMs = MonotonicMillis();
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_EQ(LongSoftMs, s.Time.Plan.SoftLimitMs);
        EXPECT_EQ(LongHardMs, s.Time.Plan.HardLimitMs);
    }
    {
        // A search that does not ponder (xboard's, a plain "go") takes no hit.
        PonderingSearch s(TimedPlan());
        s.Time.Pondering = false;
        s.Signals.PonderHitMs = MonotonicMillis();
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_EQ(NoLimitMs, s.Time.Plan.HardLimitMs);
    }
}

TEST(SearchPonder, LongPonderIsNoClockJump) {
    // A plan ruled by the time limit alone, as xboard's: ten limits past it restart the
    // clock, but only when they have gone since the hit.
    constexpr int64_t LimitMs = 300;
    struct Case {
        int64_t hitAfterMs;  // from the search's start
        bool stops;
    };
    for (const Case c : {Case{PonderedMs, true}, Case{PonderedMs - 20 * LimitMs, false}}) {
        SCOPED_TRACE(c.hitAfterMs);
        TSearchPlan plan;
        plan.TimeLimitMs = LimitMs;
        PonderingSearch s(plan);
        s.Signals.PonderHitMs = s.Time.StartTime + c.hitAfterMs;
        s.Time.RecordElapsed();
        const int64_t start = s.Time.StartTime;
        EXPECT_EQ(c.stops, Search->CheckTime());
        EXPECT_EQ(c.stops, start == s.Time.StartTime) << "the clock restarted";
    }
}

}  // namespace
