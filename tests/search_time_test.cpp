#include <gtest/gtest.h>

#include "common/clock.h"
#include "host/level.h"
#include "search/search.h"
#include "search/ttable.h"

namespace {

// The search's time control as at start-up; the tests read and write it through `Time`.
TTimeControl& ResetTimeControl() {
    CreateSearch();
    Search->Time = TTimeControl{};
    return Search->Time;
}

struct LevelCase {
    const char* line;
    uint8_t mode;
    int64_t timeLeft, timeLimit, increment;  // milliseconds
    int32_t movesPerPeriod;
};

TEST(SearchTime, ParseLevel) {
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
        ParseLevel(c.line);
        EXPECT_EQ(c.mode, tc.TimeMode) << c.line;
        EXPECT_EQ(28, tc.DepthLimit) << c.line;
        EXPECT_EQ(c.timeLeft, tc.TimeLeftMs) << c.line;
        EXPECT_EQ(c.timeLimit, tc.TimeLimitMs) << c.line;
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
        ParseLevel(line);
        EXPECT_EQ(2, tc.TimeMode) << line;
        EXPECT_EQ(7, tc.DepthLimit) << line;
        EXPECT_EQ(300'000, tc.TimeLeftMs) << line;
        EXPECT_EQ(10'000, tc.TimeLimitMs) << line;
    }
}

TEST(SearchTime, AllocateTime) {
    // Each move is charged the last search and the overhead of a move.
    constexpr int64_t Over = MoveOverheadMs;
    TTimeControl& tc = ResetTimeControl();
    ParseLevel("level 40 5 0");
    tc.Allocate();  // no search yet: (150 s div 39) + (150 s div 30), less the overhead
    EXPECT_EQ((300'000 - Over) / 2 / 39 + (300'000 - Over) / 2 / 30, tc.TimeLimitMs);
    EXPECT_EQ(39, tc.MovesLeft);
    tc.LastSearchMs = 20'999;  // the fraction counts
    tc.Allocate();
    const int64_t left = 300'000 - 2 * Over - 20'999;
    EXPECT_EQ(left, tc.TimeLeftMs);
    EXPECT_EQ(left / 2 / 38 + left / 2 / 30, tc.TimeLimitMs);
    tc.MovesLeft = 1;  // the period ends: a fresh one, unused time lost
    tc.Allocate();
    EXPECT_EQ(40, tc.MovesLeft);
    EXPECT_EQ(300'000, tc.TimeLeftMs);

    // 40 moves in 30 s: the first move has most of a second, not a truncated zero.
    tc = TTimeControl{};
    ParseLevel("level 40 0:30 0");
    tc.Allocate();
    EXPECT_EQ((30'000 - Over) / 2 / 39 + (30'000 - Over) / 2 / 30, tc.TimeLimitMs);
    EXPECT_GT(tc.TimeLimitMs, 800);

    tc = TTimeControl{};
    ParseLevel("level 0 5 0");
    tc.LastSearchMs = 3'400;
    tc.Allocate();
    EXPECT_EQ(300'000 - 3'400 - Over, tc.TimeLeftMs);
    EXPECT_EQ((300'000 - 3'400 - Over) / 30, tc.TimeLimitMs);

    tc = TTimeControl{};
    ParseLevel("level 0 2 12");
    tc.Allocate();
    EXPECT_EQ((120'000 - Over) / 30 + 12'000, tc.TimeLimitMs);
    EXPECT_EQ(132'000 - Over, tc.TimeLeftMs);

    tc.SetFixedTime(15);  // "st": nothing to allocate
    tc.Allocate();
    EXPECT_EQ(15'000, tc.TimeLimitMs);
    tc.SetMoveTimeMs(250);
    tc.Allocate();
    EXPECT_EQ(250, tc.TimeLimitMs);

    // A search of 36 s under "st 36", then a new game at "level 0 0:05 0": the clock is
    // below zero before the first move, and so is the limit.
    tc.SetFixedTime(36);
    tc.LastSearchMs = 36'000;
    ParseLevel("level 0 0:05 0");
    tc.Allocate();
    EXPECT_EQ(5'000 - 36'000 - Over, tc.TimeLeftMs);
    EXPECT_LT(tc.TimeLimitMs, 0);
}

TEST(SearchTime, SettingsFromTheHost) {
    TTimeControl& tc = ResetTimeControl();
    tc.SetFixedDepth(0);  // no search would leave no move
    EXPECT_EQ(1, tc.DepthLimit);
    EXPECT_EQ(FixedDepthMode, tc.TimeMode);
    EXPECT_EQ(43'200'000, tc.TimeLimitMs);
    tc.SetFixedTime(-1);  // taken as the smallest limit
    EXPECT_EQ(0, tc.TimeLimitMs);
    EXPECT_EQ(28, tc.DepthLimit);
    EXPECT_EQ(FixedTimeMode, tc.TimeMode);
}

TEST(SearchTime, CheckTime) {
    TTimeControl& tc = ResetTimeControl();
    tc.SetMoveTimeMs(300);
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
    tc.TimeLimitMs = 60'000;
    EXPECT_FALSE(Search->CheckTime());
    Search->TimeExpired = false;

    // A limit of zero or less stops at the first check after iteration 3, whatever time
    // was recorded: restarting the clock would never reach it.
    for (int64_t limit : {0, -1, -40'000}) {
        for (int64_t recorded : {0, 11'000, 500'000}) {
            tc.StartTime = MonotonicMillis();
            tc.TimeLimitMs = limit;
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

TEST(SearchTime, ClockReadings) {
    TTimeControl& tc = ResetTimeControl();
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
