// shown_line.h: turns a searched line and its score into a line UCI can show: legal move by
// move, ending at a mate, and a score that claims no shorter mate than the line shows.
#pragma once

#include <cstdint>

#include "search/listener.h"
#include "search/pv.h"

// Mate claims already tried on a position, so that each iteration that shows the same mate
// does not prove it again; and the mates shown, kept from one search to the next, so that a
// position that comes back shows its mate again when the search finds it through the table,
// whose moves may stop short of it.
struct TMateProofs {
    struct TEntry {
        int32_t Key;        // the position's HashKey
        int32_t MateMoves;  // the claim, as TShownLine::MateMoves; 0: an empty entry
        bool Proven;
    };
    struct TShownMate {
        int32_t Key;        // the root's HashKey
        int32_t MateMoves;  // as TShownLine::MateMoves; 0: an empty entry
        TPvLine Line;       // from the root, ending in mate
    };
    static constexpr int Size = 8;
    TEntry Entries[Size]{};
    int Next = 0;  // the entry to replace
    // One per root position and first move: MultiPV's mates of a few positions.
    static constexpr int ShownSize = 32;
    TShownMate Shown[ShownSize]{};
    int NextShown = 0;

    // A new search: a proof that its budget cut short may succeed with new hints.
    void NewSearch() {
        for (TEntry& e : Entries) e = TEntry{};
        Next = 0;
    }
};

// `line` := `searched` up to its first move that is not legal where it is played, played from
// the current position; its marker only when every move is. The position is left as found.
void CopyLegalLine(TPvLine& line, const TPvLine& searched);

// `searched` is a root move and the line of its child (TSearch::SearchedLines), `score` its
// score at iteration `depth` and `bound` what the score is (ScoreExact or ScoreLowerBound).
//
// The line is played from the current position: it stops before the first move that is not
// legal there, so it never goes on past a mate. A line that the table cut short goes on
// with the table's moves, checked the same way. Its score:
// - a line ending in mate shows "mate in n" when a bounded proof confirms that the mating
//   side forces mate within n moves whatever the other plays (so n is never shorter than
//   the real mate); otherwise that last move is left out (a mate at the horizon that the
//   search did not see, or one that a better defence avoids);
// - a mate score whose mate the line does not show is sent as a mate shown before for the
//   same root move, when that line still proves it; otherwise in centipawns as a bound.
// With `ownMove` (MultiPV's lines), the mate is proven after the line's first move, as that
// move's mate, not the position's. The position is left as found.
void ShowLine(TShownLine& shown, const TPvLine& searched, int32_t score, uint8_t bound,
              int32_t depth, TMateProofs& proofs, bool ownMove = false);
