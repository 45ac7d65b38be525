// eval_tool.cpp: `tarnwick eval FEN [--engine white|black]` prints the static evaluation
// with a breakdown by term; `tarnwick eval --speed [COUNT]` measures evaluations per
// second with both caches off; `tarnwick eval --batch FILE` prints the score of every FEN
// in FILE under the three weightings, for comparison with a stored reference.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

#include "common/clock.h"
#include "common/parse.h"
#include "common/random.h"
#include "eval/eval.h"
#include "eval/terms.h"
#include "host/config.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/setup.h"
#include "position/fen.h"
#include "position/keys.h"
#include "tools/tools.h"

namespace {

// The key table is made from a fixed seed, so results never depend on a rand.dat.
constexpr uint64_t ToolSeed = 20240601;

// Indexed by the trace's EndingClass, 0 to 8, so the order must follow the class numbers.
const char* const ClassNames[9] = {
    "none",
    "kings and pawns",
    "one minor each, bishops of the same colour",
    "one minor each, bishops of opposite colours (halved)",
    "one knight each",
    "bishop against knight",
    "one rook each and one pawn",
    "bishop and one pawn against a minor without pawns",
    "one rook each",
};

// Positions of the speed measurement: opening, middlegames, endings.
const char* const SpeedPositions[] = {
    InitialFen,
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w KQ - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2r2rk1/pp3ppp/2n1b3/q2p4/3P4/P1PB1N2/4QPPP/R4RK1 b - - 0 18",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/5pk1/6p1/8/3K4/6P1/5P2/8 w - - 0 40",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 30",
};

// Prints one row of the table. The net column is White minus Black, so 120 against 95 shows 25,
// and a positive net favours White.
void Line(const char* label, int64_t white, int64_t black) {
    std::printf("  %-30s %7" PRId64 " %7" PRId64 " %8" PRId64 "\n", label, white, black,
                white - black);
}
// For terms known only as a net value. The two empty strings keep their columns' width, so the net
// stays under its heading.
void Line(const char* label, int64_t net) {
    std::printf("  %-30s %7s %7s %8" PRId64 "\n", label, "", "", net);
}

// Besides the trace this reads SideWeights and Pos, so it must run before either changes, or the
// weights and the side shown would not belong to the evaluation. It ends with the label of the
// score; the number itself is printed by EvalTool.
void PrintBreakdown(const EvalTrace& t) {
    std::printf("Weights (%%)  attack %d/%d  shelter %d/%d  mobility %d/%d (White/Black)\n",
                SideWeights[WhiteAttackPct], SideWeights[BlackAttackPct],
                SideWeights[WhiteShelterPct], SideWeights[BlackShelterPct],
                SideWeights[WhiteMobilityPct], SideWeights[BlackMobilityPct]);
    std::printf("  %-30s %7s %7s %8s\n", "term", "White", "Black", "net");
    std::printf("Pawn structure\n");
    Line("pawn material", t.PawnMaterial[White], t.PawnMaterial[Black]);
    Line("pawn placement and centre", t.PawnPlacement[White], t.PawnPlacement[Black]);
    Line("passed pawns", t.Passed[White], t.Passed[Black]);
    Line("weak pawns", t.Weak[White], t.Weak[Black]);
    Line("doubled pawns", t.Doubled[White], t.Doubled[Black]);
    Line("king shelter (weighted)", t.Shelter[White], t.Shelter[Black]);
    Line("king middlegame placement", t.KingPlacement[White], t.KingPlacement[Black]);
    Line("race of passed pawns", t.Race);
    Line("pawn structure total", t.PawnStructure);
    std::printf("Material and tempo\n");
    Line("pairs and imbalance", t.MaterialAdjustments);
    Line("tempo", t.Tempo);
    std::printf("Pieces (value, placement, patterns)\n");
    // The second index is the kind of piece, from 1 for pawns to 5 for queens. Kings have their
    // own section further down.
    Line("pawn patterns", t.Pieces[White][1], t.Pieces[Black][1]);
    Line("knights", t.Pieces[White][2], t.Pieces[Black][2]);
    Line("bishops", t.Pieces[White][3], t.Pieces[Black][3]);
    Line("rooks", t.Pieces[White][4], t.Pieces[Black][4]);
    Line("queens", t.Pieces[White][5], t.Pieces[Black][5]);
    std::printf("Mobility and king attack\n");
    Line("mobility (raw)", t.Mobility[White], t.Mobility[Black]);
    Line("mobility (weighted)", t.MobilityScaled[White], t.MobilityScaled[Black]);
    Line("attackers on the enemy zone", t.Attackers[White], t.Attackers[Black]);
    Line("attack weight sum", t.AttackSum[White], t.AttackSum[Black]);
    Line("king attack (scaled, weighted)", t.AttackScaled[White], t.AttackScaled[Black]);
    Line("combination patterns", t.Combinations);
    std::printf("Kings\n");
    Line("uncastled or ending terms", t.KingTerms[White], t.KingTerms[Black]);
    if (t.EndingScaled) {
        // A class outside the table is shown as 0, "none", so a value such as 12 cannot read past
        // the end of ClassNames.
        const int c = t.EndingClass >= 0 && t.EndingClass <= 8 ? t.EndingClass : 0;
        std::printf("Ending class %d: %s%s\n", c, ClassNames[c],
                    t.Drawish ? "; drawish, scored 0" : "");
        Line("before scaling", t.BeforeScaling);
        Line("after scaling", t.AfterScaling);
    } else {
        std::printf("Ending class: not looked at (White keeps five or more piece units)\n");
    }
    // This total keeps White's view whoever is to move, while the label below it names the side to
    // move.
    Line("total (White's view)", t.WhiteView);
    std::printf("Score for %s to move:\n", Pos.SideToMove == White ? "White" : "Black");
}

// Evaluates each position `count` times in a row, so the default of 200000 makes 1,600,000
// evaluations over the eight positions. The SideWeights in force are used as they stand.
int Speed(int count) {
    if (count < 1) count = 1;
    int64_t evaluations = 0, checksum = 0;
    // The clock also covers setting up the eight positions, which weighs on the result only when
    // `count` is small.
    const int64_t start = MonotonicMillis();
    for (const char* fen : SpeedPositions) {
        std::string error;
        if (!SetPositionFromFen(fen, &error)) {
            std::fprintf(stderr, "eval: bad speed position: %s\n", error.c_str());
            return 2;
        }
        // Adding up the scores gives each call a result that is used, and the printed sum lets two
        // runs with the same count and weights be compared: a different sum means that some score
        // changed.
        for (int i = 0; i < count; ++i) checksum += EvaluateUncached();
        evaluations += count;
    }
    const int64_t ms = MonotonicMillis() - start;
    // A run under one millisecond reports 0 per second instead of dividing by zero. Otherwise
    // 1,600,000 evaluations in 800 ms give 2,000,000 per second.
    std::printf("%" PRId64 " evaluations of %zu positions, caches off, in %" PRId64 " ms: %" PRId64
                " per second (checksum %" PRId64 ")\n",
                evaluations, std::size(SpeedPositions), ms, ms > 0 ? evaluations * 1000 / ms : 0,
                checksum);
    return 0;
}

// One line per FEN line of the file (blank lines and lines starting with '#' are skipped;
// anything after a tab is ignored): the score with the initial side weights, then as an
// engine playing White, then Black; or "bad FEN". Each score is what a separate
// `tarnwick eval` run prints, since no cache is read and the weights are restored.
int Batch(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "r");
    if (!file) {
        std::fprintf(stderr, "eval: cannot open %s\n", fileName);
        return 1;
    }
    // A copy of the weights as they stand on entry. It must have as many elements as SideWeights,
    // since both copies run over a whole array.
    int32_t initialWeights[6];
    std::copy(std::begin(SideWeights), std::end(SideWeights), initialWeights);
    std::string line;
    int c;
    // The end of the file is handled like a newline, so a last line without one is still scored.
    // After a final newline that extra pass finds an empty line and prints nothing.
    do {
        c = std::fgetc(file);
        if (c != EOF && c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        // Cutting at the tab also removes a CR behind it; the next test takes the CR from a line
        // that has no tab.
        if (const size_t tab = line.find('\t'); tab != std::string::npos) line.resize(tab);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') {
            if (!SetPositionFromFen(line)) {
                // A bad line still gives one line of output, so the nth output line belongs to the
                // nth FEN line, not counting blank and comment lines.
                std::printf("bad FEN\n");
            } else {
                int32_t scores[3];
                for (int weighting = 0; weighting < 3; ++weighting) {
                    // Every pass starts from the saved weights. Without this, the first score of
                    // the next FEN would be computed with the Black weights left by the last pass
                    // of this one.
                    std::copy(std::begin(initialWeights), std::end(initialWeights), SideWeights);
                    if (weighting > 0)
                        SetSideWeights(Game.Personality, weighting == 1 ? White : Black);
                    scores[weighting] = EvaluateUncached();
                }
                std::printf("%d %d %d\n", scores[0], scores[1], scores[2]);
            }
        }
        line.clear();
    } while (c != EOF);
    std::fclose(file);
    return 0;
}

// Returns the exit status for a wrong command line, so a caller can return the call itself.
int Usage() {
    PrintUsageLines(stderr, EvalUsage);
    return 2;
}

}  // namespace

const char EvalUsage[] =
    "tarnwick eval FEN [--engine white|black]\n"
    "                                       static evaluation with a breakdown by term; with\n"
    "                                       --engine, under the weights of an engine of that\n"
    "                                       colour\n"
    "tarnwick eval --speed [COUNT]          evaluations per second, caches off\n"
    "tarnwick eval --batch FILE             the score of every FEN line of FILE with the\n"
    "                                       initial, White and Black weights\n";

// All arguments are read before any table is built, so a wrong command line fails early. The modes
// are then tried in a fixed order: speed, batch, single position.
int EvalTool(int argc, char** argv) {
    std::string fen;
    // -1 means that --engine was not given, and the weights are then left alone; the later test
    // relies on both colours being at least 0.
    int engineColour = -1;
    bool speed = false;
    const char* batch = nullptr;
    int count = 200000;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--engine")) {
            if (i + 1 >= argc) return Usage();
            const char* c = argv[++i];
            if (!std::strcmp(c, "white"))
                engineColour = White;
            else if (!std::strcmp(c, "black"))
                engineColour = Black;
            else
                return Usage();
        } else if (!std::strcmp(argv[i], "--batch")) {
            if (i + 1 >= argc) return Usage();
            batch = argv[++i];
        } else if (!std::strcmp(argv[i], "--speed")) {
            speed = true;
            // Whatever follows --speed is taken as the count, so another option placed there fails
            // the number test and shows the usage.
            if (i + 1 < argc) {
                const std::optional<int> n = ParseIntegerIn(argv[++i], 1, 100'000'000);
                if (!n) return Usage();
                count = *n;
            }
        } else {
            // The FEN may come as one argument or as its six fields.
            if (!fen.empty()) fen += ' ';
            fen += argv[i];
        }
    }
    if (!speed && !batch && fen.empty()) return Usage();

    // The seed must be set before the key table is made, or the keys would not come from ToolSeed.
    SeedRandom(ToolSeed);
    MakeKeyTable();
    CreateEval();
    ReadConfigFile("tarnwick.ini");
    InitTables();
    // These two modes return before --engine is applied, so it has no effect on them, nor has a
    // FEN on the command line.
    if (speed) return Speed(count);
    if (batch) return Batch(batch);

    std::string error;
    if (!SetPositionFromFen(fen, &error)) {
        // When no reason was given, the FEN itself is shown, so the message is not left blank.
        std::fprintf(stderr, "eval: bad FEN: %s\n", error.empty() ? fen.c_str() : error.c_str());
        return 2;
    }
    // The weights an engine of that colour would play with, whoever is to move here.
    if (engineColour >= 0) SetSideWeights(Game.Personality, engineColour);

    std::printf("Position %s\n", fen.c_str());
    EvalTrace trace;
    // The trace and the score come from the same call, made after the weights are chosen, so the
    // breakdown explains the very number printed last.
    const int32_t score = EvaluateUncached(&trace);
    PrintBreakdown(trace);
    std::printf("%d\n", score);
    return 0;
}
