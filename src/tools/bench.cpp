// tarnwick bench [DEPTH]: a fixed search of built-in positions; the node total is the
// search's signature and the rate its speed. Reads and writes no file.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "book/book.h"
#include "common/parse.h"
#include "common/random.h"
#include "eval/eval.h"
#include "host/config.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/play.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"
#include "search/ttable.h"
#include "tools/tools.h"

namespace {

constexpr int32_t DefaultBenchDepth = 6;
constexpr uint64_t BenchSeed = 20260101;  // fixes the key table, and so the signature

// clang-format off
constexpr const char* BenchPositions[] = {
    InitialFen,
    "r1bqkb1r/pp3ppp/2n1pn2/2pp4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 0 6",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "2r3k1/pp3ppp/8/3p4/3P4/8/PP3PPP/2R3K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
};
// clang-format on

}  // namespace

const char BenchUsage[] =
    "tarnwick bench [DEPTH]                 fixed search of built-in positions (default depth\n"
    "                                       6): the node signature and the speed\n";

int BenchTool(int argc, char** argv) {
    const std::optional<int32_t> parsed =
        argc == 1 ? ParseIntegerIn<int32_t>(argv[0], 1, MaxSearchDepth) : DefaultBenchDepth;
    if (argc > 1 || !parsed) {
        std::fprintf(stderr, "bench: DEPTH is a number from 1 to %d\n", MaxSearchDepth);
        PrintUsageLines(stderr, BenchUsage);
        return 2;
    }
    const int32_t depth = *parsed;

    int64_t totalNodes = 0;
    std::chrono::steady_clock::duration totalTime{};
    std::clock_t cpuTime = 0;
    int number = 0;
    for (const char* fen : BenchPositions) {
        ++number;
        // Every position starts as in a fresh process (the key table from a fixed seed, empty
        // tables and caches), with tarnwick.ini's settings over the defaults as the engine.
        ResetEngineState(BenchSeed);
        ReadConfigFile("tarnwick.ini");
        if (!SetPositionFromFen(fen)) {
            std::fprintf(stderr, "bench: bad position %d: %s\n", number, fen);
            return 1;
        }
        SetSideWeights(Game.Personality, Pos.SideToMove);
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        TSearchLimits limits;
        limits.Depth = depth;
        // Silent: no listener.
        const TSearchRequest request =
            GameRequest(PlanSearch(limits, XboardRules, DefaultMoveOverheadMs), nullptr);
        const TSearchResult& result = Search->Think(request);
        cpuTime += std::clock() - cpuStart;
        totalTime += std::chrono::steady_clock::now() - start;
        totalNodes += result.Nodes;
        std::printf("position %2d  nodes %12lld  best %s  %s\n", number,
                    static_cast<long long>(result.Nodes), MoveToText(result.Move).c_str(), fen);
    }
    const long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(totalTime).count();
    const long long nps = totalNodes * 1000 / (millis > 0 ? millis : 1);
    // Processor time too: on a shared machine it shows the speed that waiting hides.
    const long long cpuMillis = static_cast<long long>(cpuTime * 1000 / CLOCKS_PER_SEC);
    const long long cpuNps = totalNodes * 1000 / (cpuMillis > 0 ? cpuMillis : 1);
    std::printf(
        "total: %lld nodes, %lld ms, %lld nodes per second (depth %d; cpu %lld ms, "
        "%lld nps)\n",
        static_cast<long long>(totalNodes), millis, nps, depth, cpuMillis, cpuNps);
    std::printf("%lld nodes %lld nps\n", static_cast<long long>(totalNodes), nps);
    std::fflush(stdout);
    FreeSearch();
    FreeEval();
    FreeBook();
    return 0;
}
