// checklines: plays every line of a UCI session log through the move generator and counts
// what a GUI would show wrongly.
#include <cinttypes>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/parse.h"
#include "host/setup.h"
#include "host/uci_position.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/legal.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "tools/tools.h"

namespace {

constexpr int MaxFaultsShown = 20;

// The legal move that `text` names exactly, promotion letter and all (UCI's spelling).
std::optional<TMoveEntry> ExactLegalMove(const std::string& text) {
    const std::optional<TMoveEntry> move = FindUciMove(text);
    if (!move || MoveToText(*move, TPromotionText::Always) != text) return std::nullopt;
    return move;
}

bool IsCheckmate() { return SideToMoveInCheck() && !HasLegalMove(); }

// "position startpos|fen FEN [moves ...]": the FEN of the position it sets, or nothing.
std::optional<std::string> PositionOf(const std::vector<std::string>& words) {
    if (!SetUciPosition(words).Messages.empty()) return std::nullopt;
    return PositionToFen();
}

// One "info ... pv ..." line, checked from the position `fen`.
struct TLineFaults {
    bool Illegal = false;    // a move that is not legal where it stands
    bool PastMate = false;   // a move after a position without legal moves
    bool Disagrees = false;  // a mate score without that mate, or a centipawn score with one
};

TLineFaults CheckInfoLine(const std::string& fen, const std::vector<std::string>& words,
                          bool& mateScore) {
    TLineFaults faults;
    std::optional<int64_t> mate;
    size_t pv = words.size();
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "score" && i + 2 < words.size() && words[i + 1] == "mate")
            mate = ParseInteger<int64_t>(words[i + 2]);
        if (words[i] == "pv") {
            pv = i + 1;
            break;
        }
    }
    mateScore = mate.has_value();
    SetPositionFromFen(fen);
    int64_t plies = 0;
    for (size_t i = pv; i < words.size(); ++i, ++plies) {
        if (!HasLegalMove()) {
            faults.PastMate = true;
            return faults;
        }
        const std::optional<TMoveEntry> move = ExactLegalMove(words[i]);
        if (!move) {
            faults.Illegal = true;
            return faults;
        }
        MakeMove(*move);
    }
    const bool mated = plies > 0 && IsCheckmate();
    if (mate)
        faults.Disagrees =
            !mated || *mate == 0 || plies != (*mate > 0 ? 2 * *mate - 1 : -2 * *mate);
    else
        faults.Disagrees = mated;
    return faults;
}

// "time 0" with a rate of no more than the nodes in a whole millisecond: a rate that the
// time does not bear out.
bool HasNpsAtTimeZero(const std::vector<std::string>& words) {
    std::optional<int64_t> nodes, nps, time;
    for (size_t i = 1; i + 1 < words.size(); ++i) {
        if (words[i] == "nodes") nodes = ParseInteger<int64_t>(words[i + 1]);
        if (words[i] == "nps") nps = ParseInteger<int64_t>(words[i + 1]);
        if (words[i] == "time") time = ParseInteger<int64_t>(words[i + 1]);
    }
    return nodes && nps && time == 0 && *nps <= *nodes * 1000;
}

// Who wrote a line: a plain session does not say, the engine's log does.
enum class Source { Either, ToEngine, FromEngine };

constexpr std::string_view ReceivedPrefix = "RECEIVING ", SentPrefix = "SENDING ";

// Takes a log entry's prefix off `line`; its other entries ("NOTE ...") name no command.
Source StripLogPrefix(std::string& line) {
    for (const auto& [prefix, source] :
         {std::pair{ReceivedPrefix, Source::ToEngine}, std::pair{SentPrefix, Source::FromEngine}}) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            line.erase(0, prefix.size());
            return source;
        }
    }
    return Source::Either;
}

}  // namespace

const char CheckLinesUsage[] =
    "tarnwick checklines [LOG]              plays the info lines of a UCI session (its\n"
    "                                       position commands and the engine's answers, or\n"
    "                                       the engine's WBLog.log) move by move and counts\n"
    "                                       what is wrong\n";

TLineCheckCounts CheckUciSession(std::istream& in, std::FILE* faults) {
    InitTables();
    SetInitialPosition();
    TLineCheckCounts counts;
    std::optional<std::string> fen;  // of the last "position" command
    // The engine's reader takes lines in while it searches, so its log can hold the next
    // "position" before this search's lines: there each "go" keeps its position, oldest
    // first, until its bestmove.
    std::deque<std::optional<std::string>> searched;
    std::optional<std::string> at;  // where the engine's line is checked from
    int shown = 0;
    const auto report = [&](const char* what, const std::string& line) {
        if (faults && shown++ < MaxFaultsShown)
            std::fprintf(faults, "%s: %s\n  in %s\n", what, line.c_str(),
                         at ? at->c_str() : "no position");
    };
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Source source = StripLogPrefix(line);
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) continue;
        if (source != Source::FromEngine && words[0] == "position") {
            at = fen = PositionOf(words);
            if (!fen) report("position not understood", line);
            continue;
        }
        at = fen;
        if (source == Source::ToEngine) {
            if (words[0] == "go") searched.push_back(fen);
            continue;
        }
        if (source == Source::FromEngine && !searched.empty()) {
            at = searched.front();
            if (words[0] == "bestmove") searched.pop_front();
        }
        if (!at) continue;
        if (words[0] == "bestmove") {
            ++counts.Searches;
            SetPositionFromFen(*at);
            const bool none = words.size() > 1 && words[1] == "0000" && !HasLegalMove();
            if (words.size() < 2 || (!none && !ExactLegalMove(words[1]))) {
                ++counts.IllegalBestMoves;
                report("illegal bestmove", line);
            }
            continue;
        }
        if (words[0] != "info") continue;
        if (HasNpsAtTimeZero(words)) {
            ++counts.NpsAtTimeZero;
            report("nps at time 0", line);
        }
        if (line.find(" pv ") == std::string::npos) continue;
        ++counts.Lines;
        bool mateScore = false;
        const TLineFaults f = CheckInfoLine(*at, words, mateScore);
        counts.MateLines += mateScore;
        if (f.Illegal) {
            ++counts.IllegalLines;
            report("illegal move", line);
        }
        if (f.PastMate) {
            ++counts.PastMateLines;
            report("move past the end of the game", line);
        }
        if (f.Disagrees) {
            ++counts.Disagreements;
            report("score and line disagree", line);
        }
    }
    return counts;
}

int CheckLinesTool(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "checklines: expected at most one file\n");
        PrintUsageLines(stderr, CheckLinesUsage);
        return 2;
    }
    std::ifstream file;
    if (argc == 1) {
        file.open(argv[0]);
        if (!file) {
            std::fprintf(stderr, "checklines: cannot read %s\n", argv[0]);
            return 2;
        }
    }
    const TLineCheckCounts c = CheckUciSession(argc == 1 ? file : std::cin, stdout);
    std::printf("searches %" PRId64 ", pv lines %" PRId64 " (%" PRId64 " with a mate score)\n",
                c.Searches, c.Lines, c.MateLines);
    std::printf(
        "illegal moves %" PRId64 ", moves past mate %" PRId64 ", score/line disagreements %" PRId64
        ", nps at time 0 %" PRId64 ", illegal bestmoves %" PRId64 "\n",
        c.IllegalLines, c.PastMateLines, c.Disagreements, c.NpsAtTimeZero, c.IllegalBestMoves);
    return c.Faults() == 0 ? 0 : 1;
}
