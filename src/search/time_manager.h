// time_manager.h: the time manager: the limits a protocol states for one search, the one
// place that turns them into the plan the search obeys, xboard's own clock and the clock
// readings of a search.
#pragma once

#include <cstdint>
#include <optional>

#include "common/clock.h"

// Times are milliseconds; clock readings are milliseconds of a monotonic clock. A clock
// without a move count is shared among AllocationMoves moves; the overhead is the time a
// move costs beyond the search (reading, replying).
constexpr int32_t AllocationMoves = 30;
constexpr int64_t DefaultMoveOverheadMs = 25;

// One search's limits, as xboard's clock or UCI's "go" states them. Fields left as they are
// set no limit. The engine's clock may be below zero: xboard's, when overdrawn.
struct TSearchLimits {
    std::optional<int64_t> TimeLeftMs = std::nullopt;  // the engine's clock
    int64_t IncrementMs = 0;                           // added to the clock per move
    int32_t MovesToGo = 0;  // moves to the next time control; 0: the rest of the game
    std::optional<int64_t> MoveTimeMs = std::nullopt;  // a fixed time for this move
    int32_t Depth = 0;                                 // deepest iteration; 0: the default
    int64_t Nodes = 0;                                 // 0: none
    bool Infinite = false;                             // until told to stop: no clock applies
};

// How a clock is shared. xboard's is the designed allocation, to the millisecond; UCI's
// keeps back the overhead and caps each move to a share of what is left.
enum TTimeRules : uint8_t { XboardRules, UciRules };

constexpr int64_t NoLimitMs = INT64_MAX;
constexpr int64_t NoPonderHitMs = INT64_MIN;    // no "ponderhit" has come
constexpr int64_t UntimedLimitMs = 43'200'000;  // 12 hours: so long that the depth decides

// What the search obeys.
struct TSearchPlan {
    // CheckTime stops once this much time has gone, from iteration 4 on (the designed limit).
    int64_t TimeLimitMs = UntimedLimitMs;
    int64_t SoftLimitMs = NoLimitMs;  // iterations from SoftFromDepth on start only before this
    int32_t SoftFromDepth = 1;
    int64_t HardLimitMs = NoLimitMs;  // the search stops at once
    int32_t DepthLimit = 0;           // the deepest iteration
    int64_t NodeLimit = 0;            // > 0: the search stops at once after this many nodes
};

// The one place where limits become a plan. `overheadMs` is what UCI keeps back of its
// clock for this move; xboard's clock has charged it already.
TSearchPlan PlanSearch(const TSearchLimits& limits, TTimeRules rules, int64_t overheadMs);

// xboard's clock modes.
enum TimeModes : uint8_t {
    FixedTimeMode = 0,    // "st": the same time for every move
    FixedDepthMode = 1,   // "sd": the depth decides
    IncrementalMode = 2,  // "level 0 BASE INC": one clock, perhaps an increment per move
    PeriodMode = 3,       // "level MPS BASE INC": MPS moves in each period of BASE
};

// What the game tells xboard's clock before an engine move.
struct TGameClock {
    int32_t MoveNumber = 1;                  // the number of the engine's move in the game
    std::optional<int64_t> TimeLeftMs = {};  // the GUI's "time" for this move, when sent
};

// xboard's clock, kept by the game: the time control that "level", "st" and "sd" set, charged
// after every engine move and corrected to the GUI's "time". Allocate turns it into the plan
// of the next engine move. The settings stay until the next Set: a new game does not reset
// them.
struct TTimeControl {
    uint8_t TimeMode = IncrementalMode;
    int32_t DepthLimit = 7;        // 7 at start-up, "sd"'s depth, 28 under "st" and "level"
    int64_t MoveTimeMs = 0;        // mode 0
    int64_t TimeLeftMs = 300'000;  // on the engine's clock (modes 2, 3)
    int64_t IncrementMs = 0;       // added per move (mode 2)
    int32_t MovesLeft = 0;         // moves to the control, the next one included (mode 3)
    int32_t Period = 0;            // the period of the last move charged (mode 3)
    int32_t MovesPerPeriod = 0;    // mode 3
    int64_t PeriodMs = 0;          // mode 3
    int64_t OverheadMs = DefaultMoveOverheadMs;  // both protocols; UCI's "Move Overhead"
    // The time the last engine move took, charged to the clock at the next Allocate.
    int64_t LastSearchMs = 0;

    // The plan of the next search: until the first Allocate, an even share of the clock.
    TSearchPlan Plan = PlanSearch(FirstShare(), XboardRules, OverheadMs);

    void SetFixedDepth(int32_t depth);   // taken as at least 1: every search leaves a move
    void SetFixedTime(int32_t seconds);  // a negative time is taken as zero
    void SetMoveTimeMs(int64_t millis);  // the same in milliseconds
    void SetIncremental(int32_t baseSeconds, int32_t incrementSeconds);
    void SetPeriods(int32_t moves, int32_t periodSeconds);  // moves >= 1
    // Charges the last move to the clock and reads the clock as the next move's limits. The
    // GUI's time, when given, replaces the engine's own count; the periods follow the
    // game's move number, so a game handed over in its middle keeps them.
    TSearchLimits ChargeMove(const TGameClock& game);
    // The plan of the next engine move: PlanSearch(ChargeMove(game)).
    void Allocate(const TGameClock& game);

   private:
    // The whole clock, without increment or move count.
    TSearchLimits FirstShare() const;
};

// The clock of one search: the plan it obeys and its readings.
struct TSearchClock {
    TSearchPlan Plan{};
    // UCI's pondering: the search runs with no clock until the GUI's "ponderhit", then
    // follows HitPlan, its time counted from the search's start.
    bool Pondering = false;
    TSearchPlan HitPlan{};

    // Clock readings. They start as one reading, so that a clock read before any search
    // starts counts from the engine's start, not from the machine's.
    int64_t SearchStart = MonotonicMillis();  // clock reading at the start of the search
    int64_t StartTime = SearchStart;          // the same, unless the time check restarted the clock
    int64_t ClockNow = SearchStart;           // the most recent clock reading
    int64_t ElapsedMs = 0;       // from StartTime, recorded at each new best root move and
                                 // each iteration
    int32_t ElapsedSeconds = 0;  // ElapsedMs in whole seconds, as thinking lines show it
    int64_t LastSearchMs = 0;    // the whole of the last search, from its start to its move

    // What a hit needs: when the iteration in progress began (as ElapsedMillis() read then),
    // and the time from StartTime to the hit (0 without one).
    int64_t IterationStartMs = 0;
    int64_t PonderedMs = 0;

    void StartClock();     // SearchStart, StartTime and ClockNow := the clock; nothing pondered
    void ReadClock();      // ClockNow := the clock
    void RecordElapsed();  // ReadClock, then ElapsedMs and ElapsedSeconds from StartTime
    void StopClock();      // ReadClock, then LastSearchMs from SearchStart
    int64_t ElapsedMillis() const { return ClockNow - StartTime; }
    // The hit came at clock reading `hitMs`, in the iteration at `depth`: Plan := HitPlan,
    // its limits counted from the search's start as though it had held from there, so the
    // search moves no later than one begun at the hit would. An iteration that the plan
    // would not have begun (past its soft limit) is cut off at the hit. Ends Pondering.
    void StartHitPlan(int64_t hitMs, int32_t depth);
};
