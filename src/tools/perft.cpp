// perft: counts the legal-move leaves of a position, per root move (divide).
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "common/clock.h"
#include "common/parse.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/legal.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "tools/tools.h"

namespace {

constexpr int MaxPerftDepth = 30;

// A move is legal when the opponent cannot take the king afterwards. Below the last ply
// the child's own move list answers that: GenerateMoves sets KingCaptured exactly as
// IsLegalMove's GenerateCaptures would (both list the same captures), so one generator call
// is saved.
uint64_t CountLeaves(int depth) {
    TMoveList moves;
    GenerateMoves(moves);
    if (moves.KingCaptured) return 0;  // the move that led here was illegal
    if (depth == 0) return 1;
    uint64_t nodes = 0;
    for (const TMoveEntry& m : moves) {
        if (depth == 1) {
            nodes += IsLegalMove(m);
            continue;
        }
        MakeMove(m);
        nodes += CountLeaves(depth - 1);
        UnmakeMove();
    }
    return nodes;
}

}  // namespace

const char PerftUsage[] =
    "tarnwick perft DEPTH [FEN]             legal-move leaves DEPTH plies deep (0..30), per\n"
    "                                       root move\n";
static_assert(MaxPerftDepth == 30, "PerftUsage names the deepest depth");

uint64_t Perft(int depth) { return depth <= 0 ? 1 : CountLeaves(depth); }

int PerftTool(int argc, char** argv) {
    const std::optional<int> depth =
        argc < 1 ? std::nullopt : ParseIntegerIn(argv[0], 0, MaxPerftDepth);
    if (!depth) {
        std::fprintf(stderr, "perft: expected DEPTH from 0 to %d, then an optional FEN\n",
                     MaxPerftDepth);
        return 2;
    }
    InitTables();
    SetInitialPosition();
    if (argc > 1 && !SetUpFenArguments(argc, argv, 1, "perft")) return 2;

    if (*depth == 0) {  // the position itself: nothing is searched, so no time or rate
        std::printf("nodes 1\n");
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    uint64_t total = 0;
    for (const TMoveEntry& m : LegalMoves()) {
        MakeMove(m);
        const uint64_t nodes = *depth == 1 ? 1 : CountLeaves(*depth - 1);
        UnmakeMove();
        // Four promotions share their squares; the letter tells the lines apart.
        std::printf("%s: %" PRIu64 "\n", MoveToText(m, TPromotionText::Always).c_str(), nodes);
        total += nodes;
    }
    // Microseconds: a shallow perft takes well under a millisecond.
    const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
    const uint64_t perSecond = static_cast<uint64_t>(
        static_cast<double>(total) * 1e6 / static_cast<double>(std::max<int64_t>(micros, 1)));
    std::printf("%" PRIu64 " nodes in %" PRId64 " ms, %" PRIu64 " nodes per second\n", total,
                micros / 1000, perSecond);
    std::printf("nodes %" PRIu64 "\n", total);
    return 0;
}
