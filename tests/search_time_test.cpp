#include <gtest/gtest.h>

#include "host/platform.h"
#include "search/search.h"
#include "search/ttable.h"

namespace {

void ResetTimeControl() {
    TimeMode = 2;
    DepthLimit = 7;
    TimeLimit = 10;
    TimeLeft = 300;
    Increment = 0;
    MovesLeft = MovesPerPeriod = PeriodTime = 0;
    StartTime = ClockNow = 0;
    ElapsedSeconds = LastSearchSeconds = 0;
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
        ResetTimeControl();
        ParseLevel(c.line);
        EXPECT_EQ(c.mode, TimeMode) << c.line;
        EXPECT_EQ(28, DepthLimit) << c.line;
        EXPECT_EQ(c.timeLeft, TimeLeft) << c.line;
        EXPECT_EQ(c.timeLimit, TimeLimit) << c.line;
        EXPECT_EQ(c.increment, Increment) << c.line;
        if (c.mode == 3) {
            EXPECT_EQ(c.movesPerPeriod, MovesPerPeriod) << c.line;
            EXPECT_EQ(c.timeLeft, PeriodTime) << c.line;
        }
    }
}

TEST(SearchTime, UnreadableLevelLinesChangeNothing) {
    for (const char* line : {"level", "level ", "level 40", "level 0 5", "level 0 abc 1",
                             "level 40 x 0", "level 0 5 1-2", "level 40 99999999999 0",
                             "level -3 5 0", "level 0 5 x", "level 0 -1:30 0", "level 99999 5 0"}) {
        ResetTimeControl();
        ParseLevel(line);
        EXPECT_EQ(2, TimeMode) << line;
        EXPECT_EQ(7, DepthLimit) << line;
        EXPECT_EQ(300, TimeLeft) << line;
        EXPECT_EQ(10, TimeLimit) << line;
    }
}

TEST(SearchTime, AllocateTime) {
    ResetTimeControl();
    ParseLevel("level 40 5 0");
    AllocateTime();  // no search yet: (150 div 39) + (150 div 30)
    EXPECT_EQ(8, TimeLimit);
    EXPECT_EQ(39, MovesLeft);
    ClockNow = StartTime + 20999;  // the last search took 20 whole seconds
    AllocateTime();
    EXPECT_EQ(280, TimeLeft);
    EXPECT_EQ(140 / 38 + 140 / 30, TimeLimit);
    MovesLeft = 1;  // the period ends: a fresh one, unused time lost
    AllocateTime();
    EXPECT_EQ(40, MovesLeft);
    EXPECT_EQ(300, TimeLeft);

    ResetTimeControl();
    ParseLevel("level 0 5 0");
    LastSearchSeconds = 3;
    AllocateTime();
    EXPECT_EQ(297, TimeLeft);
    EXPECT_EQ(9, TimeLimit);

    ResetTimeControl();
    ParseLevel("level 0 2 12");
    AllocateTime();
    EXPECT_EQ(4 + 12, TimeLimit);
    EXPECT_EQ(132, TimeLeft);

    ResetTimeControl();
    TimeMode = 0;  // "st": nothing to allocate
    TimeLimit = 15;
    AllocateTime();
    EXPECT_EQ(15, TimeLimit);
}

TEST(SearchTime, CheckTime) {
    CreateSearch();
    ResetTimeControl();
    TimeMode = 0;
    TimeLimit = 1;
    StartTime = MonotonicMillis() - 5000;  // five seconds gone
    Search->IterationDepth = 3;            // the first three iterations always finish
    EXPECT_FALSE(Search->CheckTime());
    Search->IterationDepth = 4;
    TimeExpired = false;
    EXPECT_TRUE(Search->CheckTime());
    EXPECT_TRUE(TimeExpired);

    // A recorded time beyond ten times the limit restarts the clock.
    ElapsedSeconds = 11;
    EXPECT_FALSE(Search->CheckTime());
    EXPECT_FALSE(TimeExpired);
    EXPECT_EQ(ClockNow, StartTime);

    TimeLimit = 1000;
    EXPECT_FALSE(Search->CheckTime());
    TimeExpired = false;
}

TEST(SearchTime, WholeSeconds) {
    EXPECT_EQ(0, ElapsedWholeSeconds(1000, 1999));
    EXPECT_EQ(1, ElapsedWholeSeconds(1000, 2000));
    EXPECT_EQ(2, ElapsedWholeSeconds(3500, 1000));  // the absolute difference
}

}  // namespace
