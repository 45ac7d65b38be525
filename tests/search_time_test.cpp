#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/clock.h"
#include "host/game.h"
#include "host/level.h"
#include "search/search.h"
#include "search/ttable.h"
#include "search_setup.h"

namespace {

// xboard's clock as at start-up; the tests read and write it through `Time`.
TTimeControl& ResetTimeControl() {
    Game.Clock = TTimeControl{};
    return Game.Clock;
}

// The engine's search with a fresh clock under `plan`.
TSearchClock& ResetSearchClock(const TSearchPlan& plan) {
    CreateSearch();
    Search->Time = TSearchClock{};
    Search->Time.Plan = plan;
    return Search->Time;
}

struct LevelCase {
    const char* line;
    uint8_t mode;
    int64_t timeLeft, timeLimit, increment;  // milliseconds
    int32_t movesPerPeriod;
};

TEST(SearchTime, ApplyLevel) {
    // clang-format off
    constexpr LevelCase Cases[] = {
        {"level 40 5 0",     3,  300'000,  10'000,      0, 40},
        {"level 0 2 12",     2,  120'000,   4'000, 12'000,  0},
        {"level 0 2:30 1",   2,  150'000,   5'000,  1'000,  0},  // xboard's minutes:seconds
        {"level 40 0:30 0",  3,   30'000,   1'000,      0, 40},
        {"level 0 5 0\r",    2,  300'000,  10'000,      0,  0},
        {"level 1 90 5",     3, 5400'000, 180'000,      0,  1},
    };
    // clang-format on
    for (const LevelCase& c : Cases) {
        const TTimeControl& tc = ResetTimeControl();
        ApplyLevel(c.line);
        EXPECT_EQ(c.mode, tc.TimeMode) << c.line;
        EXPECT_EQ(28, tc.Plan.DepthLimit) << c.line;
        EXPECT_EQ(c.timeLeft, tc.TimeLeftMs) << c.line;
        EXPECT_EQ(c.timeLimit, tc.Plan.TimeLimitMs) << c.line;
        EXPECT_EQ(c.increment, tc.IncrementMs) << c.line;
        if (c.mode == 3) {
            EXPECT_EQ(c.movesPerPeriod, tc.MovesPerPeriod) << c.line;
            EXPECT_EQ(c.timeLeft, tc.PeriodMs) << c.line;
        }
    }
}

TEST(SearchTime, UnreadableLevelLinesChangeNothing) {
    for (const char* line : {"level", "level ", "level 40", "level 0 5", "level 0 abc 1",
                             "level 40 x 0", "level 0 5 1-2", "level 40 99999999999 0",
                             "level -3 5 0", "level 0 5 x", "level 0 -1:30 0", "level 99999 5 0"}) {
        const TTimeControl& tc = ResetTimeControl();
        EXPECT_FALSE(ReadLevel(line)) << line;
        ApplyLevel(line);
        EXPECT_EQ(2, tc.TimeMode) << line;
        EXPECT_EQ(7, tc.Plan.DepthLimit) << line;
        EXPECT_EQ(300'000, tc.TimeLeftMs) << line;
        EXPECT_EQ(10'000, tc.Plan.TimeLimitMs) << line;
    }
}

TEST(SearchTime, AllocateTime) {
    // Each move is charged the last search and the overhead of a move.
    constexpr int64_t Over = DefaultMoveOverheadMs;
    TTimeControl& tc = ResetTimeControl();
    ApplyLevel("level 40 5 0");
    tc.Allocate({1});  // no search yet: (150 s div 40) + (150 s div 30), less the overhead
    EXPECT_EQ((300'000 - Over) / 2 / 40 + (300'000 - Over) / 2 / 30, tc.Plan.TimeLimitMs);
    EXPECT_EQ(40, tc.MovesLeft);
    tc.LastSearchMs = 20'999;  // the fraction counts
    tc.Allocate({2});
    const int64_t left = 300'000 - 2 * Over - 20'999;
    EXPECT_EQ(left, tc.TimeLeftMs);
    EXPECT_EQ(left / 2 / 39 + left / 2 / 30, tc.Plan.TimeLimitMs);
    tc.Allocate({40});  // the last move of the period
    EXPECT_EQ(1, tc.MovesLeft);
    tc.Allocate({41});  // a fresh period, unused time lost
    EXPECT_EQ(40, tc.MovesLeft);
    EXPECT_EQ(300'000, tc.TimeLeftMs);

    // The GUI's clock replaces the engine's own; the periods follow the game's move number,
    // also when the engine's first move is the game's ninth.
    tc = TTimeControl{};
    ApplyLevel("level 40 1 0");
    tc.Allocate({9, 51'230});
    EXPECT_EQ(32, tc.MovesLeft);
    EXPECT_EQ(51'230, tc.TimeLeftMs);
    EXPECT_EQ(51'230 / 2 / 32 + 51'230 / 2 / 30, tc.Plan.TimeLimitMs);
    tc.LastSearchMs = 900;
    tc.Allocate({10});  // no "time" for this move: the own count goes on from the GUI's
    EXPECT_EQ(51'230 - 900 - Over, tc.TimeLeftMs);
    tc.Allocate({40, 310});
    EXPECT_EQ(310 / 2 + 310 / 2 / 30, tc.Plan.TimeLimitMs);
    tc.Allocate({41, -250});  // overdrawn: the GUI's clock still counts
    EXPECT_EQ(-250, tc.TimeLeftMs);
    EXPECT_EQ(40, tc.MovesLeft);

    tc = TTimeControl{};
    ApplyLevel("level 0 2 12");
    tc.Allocate({1, 50'000});
    EXPECT_EQ(50'000 / 30 + 12'000, tc.Plan.TimeLimitMs);

    // 40 moves in 30 s: the first move has most of a second, not a truncated zero.
    tc = TTimeControl{};
    ApplyLevel("level 40 0:30 0");
    tc.Allocate({1});
    EXPECT_EQ((30'000 - Over) / 2 / 40 + (30'000 - Over) / 2 / 30, tc.Plan.TimeLimitMs);
    EXPECT_GT(tc.Plan.TimeLimitMs, 800);

    tc = TTimeControl{};
    ApplyLevel("level 0 5 0");
    tc.LastSearchMs = 3'400;
    tc.Allocate({1});
    EXPECT_EQ(300'000 - 3'400 - Over, tc.TimeLeftMs);
    EXPECT_EQ((300'000 - 3'400 - Over) / 30, tc.Plan.TimeLimitMs);

    tc = TTimeControl{};
    ApplyLevel("level 0 2 12");
    tc.Allocate({1});
    EXPECT_EQ((120'000 - Over) / 30 + 12'000, tc.Plan.TimeLimitMs);
    EXPECT_EQ(132'000 - Over, tc.TimeLeftMs);

    tc.SetFixedTime(15);  // "st": nothing to allocate
    tc.Allocate({1});
    EXPECT_EQ(15'000, tc.Plan.TimeLimitMs);
    tc.SetMoveTimeMs(250);
    tc.Allocate({1});
    EXPECT_EQ(250, tc.Plan.TimeLimitMs);

    // A search of 36 s under "st 36", then a new game at "level 0 0:05 0": the clock is
    // below zero before the first move, and so is the limit.
    tc.SetFixedTime(36);
    tc.LastSearchMs = 36'000;
    ApplyLevel("level 0 0:05 0");
    tc.Allocate({1});
    EXPECT_EQ(5'000 - 36'000 - Over, tc.TimeLeftMs);
    EXPECT_LT(tc.Plan.TimeLimitMs, 0);
}

TEST(SearchTime, SettingsFromTheHost) {
    TTimeControl& tc = ResetTimeControl();
    tc.SetFixedDepth(0);  // no search would leave no move
    EXPECT_EQ(1, tc.Plan.DepthLimit);
    EXPECT_EQ(FixedDepthMode, tc.TimeMode);
    EXPECT_EQ(43'200'000, tc.Plan.TimeLimitMs);
    tc.SetFixedTime(-1);  // taken as the smallest limit
    EXPECT_EQ(0, tc.Plan.TimeLimitMs);
    EXPECT_EQ(28, tc.Plan.DepthLimit);
    EXPECT_EQ(FixedTimeMode, tc.TimeMode);
}

TEST(SearchTime, CheckTime) {
    ResetTimeControl().SetMoveTimeMs(300);
    TSearchClock& tc = ResetSearchClock(Game.Clock.Plan);
    tc.StartTime = MonotonicMillis() - 5000;  // five seconds gone
    Search->IterationDepth = 3;               // the first three iterations always finish
    EXPECT_FALSE(Search->CheckTime());
    Search->IterationDepth = 4;
    Search->TimeExpired = false;
    EXPECT_TRUE(Search->CheckTime());
    EXPECT_TRUE(Search->TimeExpired);

    // A recorded time beyond ten times the limit restarts the clock.
    tc.ElapsedMs = 3001;
    EXPECT_FALSE(Search->CheckTime());
    EXPECT_FALSE(Search->TimeExpired);
    EXPECT_EQ(tc.ClockNow, tc.StartTime);

    // The limit is milliseconds: below it the search goes on.
    tc.Plan.TimeLimitMs = 60'000;
    EXPECT_FALSE(Search->CheckTime());
    Search->TimeExpired = false;

    // A limit of zero or less stops at the first check after iteration 3, whatever time
    // was recorded: restarting the clock would never reach it.
    for (int64_t limit : {0, -1, -40'000}) {
        for (int64_t recorded : {0, 11'000, 500'000}) {
            tc.StartTime = MonotonicMillis();
            tc.Plan.TimeLimitMs = limit;
            tc.ElapsedMs = recorded;
            Search->IterationDepth = 3;
            EXPECT_FALSE(Search->CheckTime()) << limit;
            Search->IterationDepth = 4;
            EXPECT_TRUE(Search->CheckTime()) << limit << ' ' << recorded;
            EXPECT_TRUE(Search->TimeExpired);
            Search->TimeExpired = false;
        }
    }
}

struct PlanCase {
    const char* what;
    TSearchLimits limits;
    TSearchPlan plan;  // SoftFromDepth is compared only where a soft limit is set
};

void ExpectPlans(TTimeRules rules, int64_t overheadMs, const std::vector<PlanCase>& cases) {
    for (const PlanCase& c : cases) {
        const TSearchPlan got = PlanSearch(c.limits, rules, overheadMs);
        EXPECT_EQ(c.plan.TimeLimitMs, got.TimeLimitMs) << c.what;
        EXPECT_EQ(c.plan.SoftLimitMs, got.SoftLimitMs) << c.what;
        if (c.plan.SoftLimitMs != NoLimitMs) {
            EXPECT_EQ(c.plan.SoftFromDepth, got.SoftFromDepth) << c.what;
        }
        EXPECT_EQ(c.plan.HardLimitMs, got.HardLimitMs) << c.what;
        EXPECT_EQ(c.plan.DepthLimit, got.DepthLimit) << c.what;
        EXPECT_EQ(c.plan.NodeLimit, got.NodeLimit) << c.what;
    }
}

constexpr int64_t None = NoLimitMs;
constexpr int64_t Untimed = UntimedLimitMs;

// xboard: the designed limit, and from the sixth iteration on the 80 % rule as the soft
// limit (an iteration starts while at most 80 % is gone); never a hard limit.
TEST(SearchTime, PlanXboardClock) {
    // clang-format off
    ExpectPlans(XboardRules, DefaultMoveOverheadMs, {
        {"start-up clock",     {.TimeLeftMs = 300'000, .Depth = 7},   {10'000,  8'001, 6, None, 7}},
        {"one clock",          {.TimeLeftMs = 300'000, .Depth = 28},  {10'000,  8'001, 6, None, 28}},
        {"increment",          {.TimeLeftMs = 119'975, .IncrementMs = 12'000, .Depth = 28},
                                                                      {15'999, 12'800, 6, None, 28}},
        {"negative increment", {.TimeLeftMs = 60'000, .IncrementMs = -5'000, .Depth = 28},
                                                                      {2'000,   1'601, 6, None, 28}},
        {"39 moves to go",     {.TimeLeftMs = 300'000, .MovesToGo = 39, .Depth = 28},
                                                                      {8'846,   7'077, 6, None, 28}},
        {"last of a period",   {.TimeLeftMs = 10'000, .MovesToGo = 1}, {5'166,  4'133, 6, None, 28}},
        {"overdrawn clock",    {.TimeLeftMs = -31'025, .Depth = 28},  {-1'034,   -826, 6, None, 28}},
        {"st",                 {.MoveTimeMs = 15'000, .Depth = 28},   {15'000,   None, 1, None, 28}},
        {"st below zero",      {.MoveTimeMs = -1, .Depth = 28},       {0,        None, 1, None, 28}},
        {"sd",                 {.Depth = 9},                          {Untimed,  None, 1, None, 9}},
        {"infinite",           {.TimeLeftMs = 300'000, .Infinite = true},
                                                                      {Untimed,  None, 1, None, 28}},
        {"nodes",              {.Depth = 3, .Nodes = 5'000},          {Untimed,  None, 1, None, 3, 5'000}},
    });
    // clang-format on
}

// UCI: an optimum share of the clock less the overhead (25 ms here), the soft limit at
// 60 % of it and the hard one at three times it, both within a cap of what is left; the
// designed limit stays out of the way.
TEST(SearchTime, PlanUciClock) {
    // clang-format off
    ExpectPlans(UciRules, 25, {
        {"clock",              {.TimeLeftMs = 60'000},                  {Untimed, 1'199, 2, 5'997, 127}},
        {"increment",          {.TimeLeftMs = 60'000, .IncrementMs = 1'000},
                                                                        {Untimed, 1'649, 2, 8'247, 127}},
        {"two to go: 7/10",    {.TimeLeftMs = 10'000, .MovesToGo = 2},  {Untimed, 2'992, 2, 6'982, 127}},
        {"three to go: 2/5",   {.TimeLeftMs = 10'000, .MovesToGo = 3},  {Untimed, 1'995, 2, 3'990, 127}},
        {"at most 40 to go",   {.TimeLeftMs = 80'000, .MovesToGo = 100}, {Untimed, 1'199, 2, 5'997, 127}},
        {"increment > clock",  {.TimeLeftMs = 1'000, .IncrementMs = 60'000},
                                                                        {Untimed,   234, 2,   390, 127}},
        {"clock below overhead", {.TimeLeftMs = 10},                    {Untimed,     1, 2,     1, 127}},
        {"movetime",           {.MoveTimeMs = 1'000},                   {Untimed,   975, 2,   975, 127}},
        {"movetime < overhead", {.MoveTimeMs = 10},                     {Untimed,     1, 2,     1, 127}},
        {"movetime > clock",   {.TimeLeftMs = 2'000, .MoveTimeMs = 5'000},
                                                                        {Untimed,   790, 2,   790, 127}},
        {"clock and depth",    {.TimeLeftMs = 60'000, .Depth = 6},      {Untimed, 1'199, 2, 5'997, 6}},
        {"depth",              {.Depth = 5},                            {Untimed,  None, 1,  None, 5}},
        {"nodes",              {.Nodes = 5'000},                        {Untimed,  None, 1,  None, 127, 5'000}},
        {"infinite",           {.TimeLeftMs = 60'000, .Infinite = true}, {Untimed, None, 1,  None, 127}},
    });
    // clang-format on
}

// Whatever the clock, increment, moves to go or overhead, UCI's hard limit leaves time on
// the clock after the overhead, and the soft limit comes no later.
TEST(SearchTime, UciHardLimitStaysInsideTheClock) {
    for (int64_t clock : {int64_t{0}, int64_t{1}, int64_t{27}, int64_t{100}, int64_t{1'000},
                          int64_t{60'000}, int64_t{3'600'000}, INT64_MAX}) {
        for (int64_t increment : {int64_t{0}, int64_t{2'000}, int64_t{600'000}, INT64_MAX}) {
            for (int32_t movesToGo : {0, 1, 2, 3, 40, INT32_MAX}) {
                for (int64_t overhead : {0, 25, 5'000}) {
                    TSearchLimits limits{
                        .TimeLeftMs = clock, .IncrementMs = increment, .MovesToGo = movesToGo};
                    for (bool moveTime : {false, true}) {
                        if (moveTime) limits.MoveTimeMs = INT64_MAX;
                        const TSearchPlan plan = PlanSearch(limits, UciRules, overhead);
                        EXPECT_GE(plan.HardLimitMs, 1);
                        EXPECT_LE(plan.SoftLimitMs, plan.HardLimitMs);
                        if (clock - overhead >= 2) {
                            EXPECT_LT(plan.HardLimitMs, clock - overhead)
                                << clock << ' ' << increment << ' ' << movesToGo << ' ' << overhead;
                        }
                    }
                }
            }
        }
    }
}

// xboard's own clock fills the same record: the clock after the last move, the increment,
// the moves to the control; "st" and "sd" as a fixed time and a fixed depth.
TEST(SearchTime, OwnClockFillsTheLimits) {
    constexpr int64_t Over = DefaultMoveOverheadMs;
    TTimeControl& tc = ResetTimeControl();
    ApplyLevel("level 40 5 0");
    TSearchLimits limits = tc.ChargeMove({1});
    EXPECT_EQ(300'000 - Over, limits.TimeLeftMs);
    EXPECT_EQ(40, limits.MovesToGo);
    EXPECT_EQ(28, limits.Depth);
    EXPECT_FALSE(limits.MoveTimeMs);

    ApplyLevel("level 0 2 12");
    limits = tc.ChargeMove({1});
    EXPECT_EQ(120'000 - Over, limits.TimeLeftMs);
    EXPECT_EQ(12'000, limits.IncrementMs);
    EXPECT_EQ(0, limits.MovesToGo);
    EXPECT_EQ(132'000 - Over, tc.TimeLeftMs);  // this move's increment is on the clock

    tc.SetFixedTime(15);
    limits = tc.ChargeMove({1});
    EXPECT_EQ(15'000, limits.MoveTimeMs);
    EXPECT_FALSE(limits.TimeLeftMs);

    tc.SetFixedDepth(4);
    limits = tc.ChargeMove({1});
    EXPECT_EQ(4, limits.Depth);
    EXPECT_FALSE(limits.TimeLeftMs);
    EXPECT_FALSE(limits.MoveTimeMs);
}

// Each limit of the plan ends the search where it should: the iteration last begun.
TEST(SearchTime, ThePlanEndsTheSearch) {
    struct Case {
        const char* what;
        TSearchPlan plan;
        int32_t lastIteration;
    };
    // clang-format off
    const Case cases[] = {
        {"depth",                 {Untimed, None, 1, None, 5},    5},
        {"soft limit from 3",     {Untimed, 0,    3, None, 8},    2},
        {"80 % rule gone",        {Untimed, 0,    6, None, 8},    5},
        {"designed limit",        {0,       None, 1, None, 8},    4},  // three always finish
        {"hard limit",            {Untimed, None, 1, 0,    8},    1},
        {"node limit",            {Untimed, None, 1, None, 8, 1}, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SetUpSearch("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
        TSearchRequest request;
        request.Plan = c.plan;
        const TSearchResult& result = Search->Think(request);
        EXPECT_EQ(c.lastIteration, result.Depth) << c.what;
        EXPECT_TRUE(IsLegalHere(result.Move)) << c.what;
    }
}

TEST(SearchTime, ClockReadings) {
    TSearchClock& tc = ResetSearchClock(TSearchPlan{});
    tc.StartClock();
    tc.StartTime -= 1'999;  // thinking lines show whole seconds
    tc.SearchStart -= 2'345;
    tc.RecordElapsed();
    EXPECT_GE(tc.ElapsedMs, 1'999);
    EXPECT_EQ(tc.ElapsedMs / 1000, tc.ElapsedSeconds);
    tc.StopClock();  // the whole search, from its start
    EXPECT_GE(tc.LastSearchMs, 2'345);
    EXPECT_LT(tc.LastSearchMs, 60'000);
}

}  // namespace
