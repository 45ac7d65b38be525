// A pondering search at its time check: no clock until the hit, then the timed plan with its
// time counted from the hit.
#include <gtest/gtest.h>

#include "common/clock.h"
#include "host/play.h"
#include "search/search.h"

namespace {

constexpr int64_t PonderedMs = 10'000;
constexpr int64_t SoftMs = 100, HardMs = 300;

// The state "go ponder" leaves: an untimed plan, the timed one waiting, the search ten
// seconds in. Restored by the destructor: the search object is shared by every test.
struct PonderingSearch {
    TSearchClock& Time;
    TSearchSignals Signals;
    explicit PonderingSearch(int64_t hardMs = HardMs) : Time((CreateSearch(), Search->Time)) {
        Time = TSearchClock{};
        Time.Plan = TSearchPlan{};
        Time.HitPlan = TSearchPlan{};
        Time.HitPlan.SoftLimitMs = SoftMs;
        Time.HitPlan.HardLimitMs = hardMs;
        Time.Pondering = true;
        Time.StartTime = MonotonicMillis() - PonderedMs;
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

TEST(SearchPonder, NoClockUntilTheHitThenTheBudgetFromTheHit) {
    {
        PonderingSearch s;
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_TRUE(s.Time.Pondering);
        EXPECT_EQ(NoLimitMs, s.Time.Plan.HardLimitMs);

        // The hit now: ten seconds pondered are a gift, the whole budget is still to come.
        s.Signals.PonderHitMs = MonotonicMillis();
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_FALSE(s.Time.Pondering);
        EXPECT_GE(s.Time.Plan.HardLimitMs, PonderedMs + HardMs);
        EXPECT_EQ(s.Time.Plan.SoftLimitMs - s.Time.Plan.HardLimitMs, SoftMs - HardMs);
    }
    {
        // A hit a second ago has used up a budget of 300 ms.
        PonderingSearch s;
        s.Signals.PonderHitMs = MonotonicMillis() - 1000;
        EXPECT_TRUE(Search->CheckTime());
    }
    {
        // A hit read before the search began counts from its start.
        PonderingSearch s;
        s.Time.StartTime = MonotonicMillis();
        s.Signals.PonderHitMs = s.Time.StartTime - PonderedMs;
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_EQ(HardMs, s.Time.Plan.HardLimitMs);
    }
    {
        // A plan without a clock stays without one.
        PonderingSearch s(NoLimitMs);
        s.Signals.PonderHitMs = MonotonicMillis();
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_EQ(NoLimitMs, s.Time.Plan.HardLimitMs);
    }
    {
        // A search that does not ponder (xboard's, a plain "go") takes no hit.
        PonderingSearch s;
        s.Time.Pondering = false;
        s.Signals.PonderHitMs = MonotonicMillis();
        EXPECT_FALSE(Search->CheckTime());
        EXPECT_EQ(NoLimitMs, s.Time.Plan.HardLimitMs);
    }
}

}  // namespace
