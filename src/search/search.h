// search.h: the search object, its time control, the root and full-width searches, the
// quiescence search, the legal-move tests and the iterative-deepening driver.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "position/movegen.h"
#include "search/listener.h"
#include "search/pv.h"
#include "search/shown_line.h"
#include "search/strength.h"
#include "search/time_manager.h"

// Search depths. The node depth indexes the pv lines and killers and is stored in a signed
// byte of the transposition table, so iterations stop at MaxSearchDepth. Extensions lower
// node depths to at most -(MaxSearchDepth / 2) - 34 (check extensions end at -depth/2,
// each pawn extends once, by two plies), which stays above MinTableDepth.
constexpr int32_t MaxSearchDepth = 127;
constexpr int32_t MinTableDepth = -128;
constexpr int32_t MaxTableDepth = 127;

// Scores, from the side to move's point of view.
constexpr int32_t StartScore = -30000;       // a node's initial best; no moves; stopped on time
constexpr int32_t FullWindow = 30001;        // the full window is -FullWindow..FullWindow
constexpr int32_t KingCaptureScore = 10000;  // + depth: the last move was illegal
constexpr int32_t QuiesceKingCaptureScore = 9900;  // the same, found by Quiesce
constexpr int32_t LostScore = -9000;  // below: illegal or mated; asks the stalemate test

// Plies of the position stacks kept free for a search; Think drops the oldest game plies
// when a long game leaves fewer.
constexpr int SearchRoom = 128;

// UCI's MultiPV: at most this many root moves are shown with lines of their own.
constexpr int32_t MaxMultiPv = 32;

// Root moves as the host or the search restricts them: UCI's searchmoves, or the moves
// whose lines MultiPV has already shown in an iteration.
struct TRootMoves {
    TMove Moves[MaxMoves];
    int Count = 0;
    bool Holds(const TMove& move) const {
        for (int i = 0; i < Count; ++i)
            if (SameMove(Moves[i], move)) return true;
        return false;
    }
};

// One of MultiPV's lines: a root move, its score and its line as UCI shows it.
struct TRankedLine {
    TMoveEntry Move;
    int32_t Score;
    TShownLine Shown;
};

// Two killer moves per depth, as (from, to); zero names no move.
struct TKiller {
    uint8_t From1, To1;  // killer 1, the newer
    uint8_t From2, To2;
};
static_assert(PvRows == MaxTableDepth - MinTableDepth + 1);

// The one search object. Settings carry the name of their tarnwick.ini key:
//   ASPIRATION_WINDOW n            half-width of the aspiration window
//   FUT_1 n / FUT_1 OFF            FUT_1 = margin one ply before the horizon, FUT_1_ON = switch
//   FUT_2 n / FUT_2 OFF            FUT_2 = margin two plies before the horizon, FUT_2_ON = switch
//   PVS ON / PVS OFF               PVS probes in PvSearch; also needed for IID
//   IID ON / IID OFF               internal iterative deepening in PvSearch
//   DISABLE_PVS_FROM n             PVS probes only at nodes with depth <= n
//   DISABLE_IID_FROM n             IID only at nodes with depth > n (taken as at least 1)
//   NULL_IN_PV ON / NULL_IN_PV OFF null move in PvSearch (ScoutSearch always tries it)
//   RESIGN_VALUE n, RESIGN_BOARD_VAL n, RESIGN_DURATION n   the resign rule of Think
//   STRENGTH_ELO n                 the playing level (strength.h); 0: full strength
struct TSearch {
    int32_t IterationDepth = 0;  // depth of the iteration in progress
    int32_t CheckExtLimit = 0;   // IterationDepth / 2: check extensions while horizon > -this
    int32_t ASPIRATION_WINDOW = 50;
    int32_t FUT_1 = 200;
    int32_t FUT_2 = 500;
    bool PVS = true;
    bool IID = true;
    bool FUT_1_ON = true;
    bool FUT_2_ON = true;
    int32_t DISABLE_PVS_FROM = 4;
    int32_t DISABLE_IID_FROM = 4;
    bool NULL_IN_PV = true;
    int32_t RESIGN_VALUE = -900;      // last score below this ...
    int32_t RESIGN_BOARD_VAL = -500;  // ... and depth-1 score below this count toward resigning
    int32_t RESIGN_DURATION = 3;      // searches in a row that send "resign"
    int32_t STRENGTH_ELO = 0;         // the level the host plays games at

    TTimeControl Time;
    TSearchListener* Listener = nullptr;  // the host's; none: a silent search
    // Set by the host for its next searches: how many root moves get a line of their own
    // (UCI's MultiPV; 1 searches as always), and the only root moves to search (UCI's
    // searchmoves; none: all of them).
    int32_t MultiPv = 1;
    TRootMoves SearchMoves{};
    // The level of the next searches (strength.h): the host's STRENGTH_ELO in games, 0 (full
    // strength) in analysis.
    int32_t LevelElo = 0;

    // What the search writes. The host hears the results through the listener; these are
    // for the search itself, the tools and the tests to read.
    TMoveEntry RootBest{};     // the move of the last search; tried first by the next one
    TPvLine LastLine{};        // the line of the last thinking line reported
    int32_t LastScore = 0;     // its score
    int64_t Nodes = 0;         // nodes of the current search (root, full-width, quiescence)
    int32_t DeepestPly = 0;    // the highest GamePly a node of the iteration reached
    int32_t ResignCount = 0;   // searches in a row that met both resign thresholds
    bool TimeExpired = false;  // stopping on time: results are unreliable and not stored
    // Set from another thread (UCI's "stop"): the search stops at its next time check.
    std::atomic<bool> StopRequested{false};
    // Set from another thread (UCI's "ponderhit"): the clock reading of the hit. A pondering
    // search switches to its timed plan at its next time check.
    std::atomic<int64_t> PonderHitMs{NoPonderHitMs};
    // Set from another thread: the search tells the listener its status at its next time
    // check, and clears it.
    std::atomic<bool> StatusRequested{false};
    // The root move being searched, its place in the root's order and the order's length.
    TMove RootMove{};
    int32_t RootMoveIndex = 0;
    int32_t RootMoveCount = 0;
    // Move ordering, trained by the search: quiet moves by their cut-offs, and two killer
    // moves per node depth.
    QuietMoveScores History{};
    TKiller Killers[PvRows]{};
    TPvLine PvLines[PvRows]{};  // the best line of the most recent node of each depth
    // The same for PV nodes alone, and only as far as each node searched: every PV node
    // starts its own empty, so no line goes on with moves that another node left. A node
    // without legal moves keeps an illegal one, and a draw recognised on the board may end a
    // line with one; ShowLine (shown_line.h) checks the root's before UCI shows it.
    TPvLine SearchedLines[PvRows]{};
    TShownLine LastShown{};    // LastLine as UCI shows it
    TMateProofs MateProofs{};  // the mates LastShown's lines were checked for
    // MultiPV: the root moves already given a line in this iteration, which the next root
    // search leaves out, and the lines of the last complete iteration, best first.
    TRootMoves Excluded{};
    TRankedLine Ranked[MaxMultiPv]{};
    int32_t RankedCount = 0;
    TRankedLine Found[MaxMultiPv]{};  // the lines of the iteration in progress
    // A level's plan for the search in progress; Lines 1 at full strength.
    TStrengthPlan Level{0, 1, 0, 0};
    // Root moves given a line of their own: MultiPV's, or more for a level to choose among.
    int32_t LinesSearched() const { return std::max(MultiPv, Level.Lines); }

    // True when the search must stop now: a limit that stops at once (the plan's hard and
    // node limits, StopRequested), or the plan's time limit after iteration 3. A pondering
    // search takes its timed plan here once the hit has come.
    bool CheckTime();
    bool HostLimitReached() const;
    TSearchStatus Status() const;  // of the search running, or the last one
    // At the root: the deepest ply from it that the iteration has reached, and the line the
    // listener hears with the search's counts.
    int32_t SelDepth() const;
    TThinkingLine ThinkingLine(int32_t depth, int32_t score, const TShownLine& shown,
                               int32_t rank) const;
    // The move the game played instead of the search's (a book move, or the guard's): the
    // next search tries it first, as its own best move.
    void RememberPlayedMove(const TMoveEntry& move) { RootBest = move; }
    TPvLine& PvLineAt(int32_t depth) { return PvLines[DepthRow(depth)]; }
    TPvLine& SearchedLineAt(int32_t depth) { return SearchedLines[DepthRow(depth)]; }
    TKiller& KillerAt(int32_t depth) { return Killers[DepthRow(depth)]; }
    // A cut-off trains the history score of its move; the score stops at its largest value.
    void AddHistory(int from, int to, int32_t bonus) {
        int32_t& h = History[from][to];
        h = h > INT32_MAX - bonus ? INT32_MAX : h + bonus;
    }
    // A new game: history and the resign count start afresh (the table, killers and the
    // last move stay, as a game does not make the engine forget).
    void NewGame();
    // Killers, lines, the last move, line and score emptied: with ClearHashTable and
    // NewGame a search then starts as in a fresh process.
    void ClearTables();

    // One iteration at the root; leaves the best move in RootBest.
    int32_t RootSearch(int32_t depth, int32_t alpha, int32_t beta);
    // The full-width node, on the principal variation (pv) or as a null-window scout.
    int32_t SearchNode(bool pv, int32_t depth, int32_t alpha, int32_t beta, int32_t horizon,
                       bool afterNull);
    // SearchNode's phases. A table hit that settles the node (its score in `score`) or
    // narrows the window; a null-move search that fails high.
    bool ProbeTable(bool pv, int32_t depth, int32_t key, int32_t& alpha, int32_t& beta,
                    int32_t& score);
    bool NullMoveFailsHigh(bool pv, int32_t depth, int32_t beta, int32_t horizon, bool afterNull);
    int32_t PvSearch(int32_t depth, int32_t alpha, int32_t beta, int32_t horizon, bool afterNull) {
        return SearchNode(true, depth, alpha, beta, horizon, afterNull);
    }
    int32_t ScoutSearch(int32_t depth, int32_t alpha, int32_t beta, int32_t horizon,
                        bool afterNull) {
        return SearchNode(false, depth, alpha, beta, horizon, afterNull);
    }
    // A move of a PV node, made: with `probe`, a null-window search around best first, and
    // the full window only when that shows it may beat best. False when it does not count
    // (the probe showed it no better); otherwise its score.
    bool SearchPvMove(bool probe, int32_t depth, int32_t alpha, int32_t beta, int32_t best,
                      int32_t horizon, int32_t& score) {
        if (probe && -ScoutSearch(depth - 1, -best - 1, -best, horizon, false) <= best)
            return false;
        score = -PvSearch(depth - 1, -beta, -alpha, horizon, false);
        return true;
    }
    int32_t Quiesce(int32_t alpha, int32_t beta);
    void Think(int32_t maxDepth);
    // Counts a finished search toward resigning; true when "resign" is due.
    bool ResignRuleFires(int32_t firstScore);
    // A cut-off: history for its move, the killers of its depth.
    void RecordCutoff(const TMoveEntry& move, int32_t depth);
    // Records LastLine and LastScore and reports one thinking line to the listener; `bound`
    // says whether the score is exact or a fail-high of the window (ScoreLowerBound).
    void SendThinking(int32_t depth, int32_t score, uint8_t bound);
    // MultiPV after the iteration's first root search: the next best root moves one by one,
    // each searched with the full window without the moves before it, then every line,
    // best first. An iteration cut short sends none, and its move is the last line 1's.
    void SearchMoreLines(int32_t depth, int32_t firstScore);
    // The root search's move and line as the iteration's line `k` of MultiPV.
    void RecordFound(int k, int32_t depth, int32_t score);
    // The root moves the search may play: legal and, under searchmoves, listed.
    TMoveList AllowedRootMoves() const;
    // The search has stopped on time: the final line, then perhaps "resign".
    void SendFinalLine(int32_t firstScore);
    // A level's move among the lines found, then the rest of the time a player would take
    // (none for an only move).
    void PlayAsLevel(bool onlyMove);

   private:
    static int DepthRow(int32_t depth) {
        return std::clamp(depth, MinTableDepth, MaxTableDepth) - MinTableDepth;
    }
};

extern TSearch* Search;  // made by CreateSearch, before tarnwick.ini is read

void CreateSearch();
void FreeSearch();
void Think(int32_t maxDepth);  // Search->Think

// Has the position been met before in the game or the current line (ply 0 excluded)?
bool IsRepetition(int32_t key);
