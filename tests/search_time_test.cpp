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
    int32_t timeLeft, timeLimit, increment, movesPerPeriod;
};

TEST(SearchTime, ParseLevel) {
    // clang-format off
    constexpr LevelCase Cases[] = {
        {"level 40 5 0",     3, 300, 10,  0, 40},
        {"level 0 2 12",     2, 120,  4, 12,  0},
        {"level 0 2:30 1",   2, 150,  5,  1,  0},  // xboard's minutes:seconds
        {"level 40 0:30 0",  3,  30,  1,  0, 40},
        {"level 0 5 0\r",    2, 300, 10,  0,  0},
        {"level 1 90 5",     3, 5400, 180, 0,  1},
    };
    // clang-format on
    for (const LevelCase& c : Cases) {
        const TTimeControl& tc = ResetTimeControl();
        ParseLevel(c.line);
        EXPECT_EQ(c.mode, tc.TimeMode) << c.line;
        EXPECT_EQ(28, tc.DepthLimit) << c.line;
        EXPECT_EQ(c.timeLeft, tc.TimeLeft) << c.line;
        EXPECT_EQ(c.timeLimit, tc.TimeLimit) << c.line;
        EXPECT_EQ(c.increment, tc.Increment) << c.line;
        if (c.mode == 3) {
            EXPECT_EQ(c.movesPerPeriod, tc.MovesPerPeriod) << c.line;
            EXPECT_EQ(c.timeLeft, tc.PeriodTime) << c.line;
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
        EXPECT_EQ(300, tc.TimeLeft) << line;
        EXPECT_EQ(10, tc.TimeLimit) << line;
    }
}

TEST(SearchTime, AllocateTime) {
    TTimeControl& tc = ResetTimeControl();
    ParseLevel("level 40 5 0");
    tc.Allocate();  // no search yet: (150 div 39) + (150 div 30)
    EXPECT_EQ(8, tc.TimeLimit);
    EXPECT_EQ(39, tc.MovesLeft);
    tc.ClockNow = tc.StartTime + 20999;  // the last search took 20 whole seconds
    tc.Allocate();
    EXPECT_EQ(280, tc.TimeLeft);
    EXPECT_EQ(140 / 38 + 140 / 30, tc.TimeLimit);
    tc.MovesLeft = 1;  // the period ends: a fresh one, unused time lost
    tc.Allocate();
    EXPECT_EQ(40, tc.MovesLeft);
    EXPECT_EQ(300, tc.TimeLeft);

    tc = TTimeControl{};
    ParseLevel("level 0 5 0");
    tc.LastSearchSeconds = 3;
    tc.Allocate();
    EXPECT_EQ(297, tc.TimeLeft);
    EXPECT_EQ(9, tc.TimeLimit);

    tc = TTimeControl{};
    ParseLevel("level 0 2 12");
    tc.Allocate();
    EXPECT_EQ(4 + 12, tc.TimeLimit);
    EXPECT_EQ(132, tc.TimeLeft);

    tc.SetFixedTime(15);  // "st": nothing to allocate
    tc.Allocate();
    EXPECT_EQ(15, tc.TimeLimit);

    // A search of 36 s under "st 36", then a new game at "level 0 0:05 0": the clock is
    // below zero before the first move, and so is the limit.
    tc.SetFixedTime(36);
    tc.LastSearchSeconds = 36;
    ParseLevel("level 0 0:05 0");
    tc.Allocate();
    EXPECT_EQ(5 - 36, tc.TimeLeft);
    EXPECT_EQ(-1, tc.TimeLimit);
}

TEST(SearchTime, SettingsFromTheHost) {
    TTimeControl& tc = ResetTimeControl();
    tc.SetFixedDepth(0);  // no search would leave no move
    EXPECT_EQ(1, tc.DepthLimit);
    EXPECT_EQ(FixedDepthMode, tc.TimeMode);
    EXPECT_EQ(43200, tc.TimeLimit);
    tc.SetFixedTime(-1);  // taken as the smallest limit
    EXPECT_EQ(0, tc.TimeLimit);
    EXPECT_EQ(28, tc.DepthLimit);
    EXPECT_EQ(FixedTimeMode, tc.TimeMode);
}

TEST(SearchTime, CheckTime) {
    TTimeControl& tc = ResetTimeControl();
    tc.SetFixedTime(1);
    tc.StartTime = MonotonicMillis() - 5000;  // five seconds gone
    Search->IterationDepth = 3;               // the first three iterations always finish
    EXPECT_FALSE(Search->CheckTime());
    Search->IterationDepth = 4;
    TimeExpired = false;
    EXPECT_TRUE(Search->CheckTime());
    EXPECT_TRUE(TimeExpired);

    // A recorded time beyond ten times the limit restarts the clock.
    tc.ElapsedSeconds = 11;
    EXPECT_FALSE(Search->CheckTime());
    EXPECT_FALSE(TimeExpired);
    EXPECT_EQ(tc.ClockNow, tc.StartTime);

    tc.TimeLimit = 1000;
    EXPECT_FALSE(Search->CheckTime());
    TimeExpired = false;

    // A limit of zero or less stops at the first check after iteration 3, whatever time
    // was recorded: restarting the clock would never reach it.
    for (int32_t limit : {0, -1, -40}) {
        for (int32_t recorded : {0, 11, 500}) {
            tc.StartTime = MonotonicMillis();
            tc.TimeLimit = limit;
            tc.ElapsedSeconds = recorded;
            Search->IterationDepth = 3;
            EXPECT_FALSE(Search->CheckTime()) << limit;
            Search->IterationDepth = 4;
            EXPECT_TRUE(Search->CheckTime()) << limit << ' ' << recorded;
            EXPECT_TRUE(TimeExpired);
            TimeExpired = false;
        }
    }
}

TEST(SearchTime, WholeSeconds) {
    EXPECT_EQ(0, ElapsedWholeSeconds(1000, 1999));
    EXPECT_EQ(1, ElapsedWholeSeconds(1000, 2000));
    EXPECT_EQ(2, ElapsedWholeSeconds(3500, 1000));  // the absolute difference
}

}  // namespace
