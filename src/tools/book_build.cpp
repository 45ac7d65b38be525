// book_build.cpp: `tarnwick book build` makes a book from the opening plies of PGN games.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "book/book.h"
#include "book/pgn.h"
#include "common/parse.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "tools/book_tool.h"

namespace {

constexpr int DefaultPlies = 20;
constexpr int MaxPlies = 200;  // far below the history stacks' room

// Points a game adds to the weight of each move played in it, by the result for the side
// that played the move.
constexpr int PointsWin = 3;
constexpr int PointsDraw = 2;  // also an unfinished game ("*")
constexpr int PointsLoss = 1;

struct MoveStats {
    int64_t Games = 0;
    int64_t Points = 0;
};

struct Occurrence {
    std::string Key;
    std::string Move;
    int Mover;
};

int PointsFor(const std::string& result, int mover) {
    if (result == "1-0") return mover == White ? PointsWin : PointsLoss;
    if (result == "0-1") return mover == Black ? PointsWin : PointsLoss;
    return PointsDraw;
}

// Plays the first `plies` moves of the game; false (with a message) on any error.
bool CollectGame(const PgnGame& game, int plies, std::vector<Occurrence>& out, std::string& error,
                 int& errorLine) {
    out.clear();
    errorLine = game.Line;
    if (game.Fen.empty()) {
        SetInitialPosition();
    } else if (std::string why; !SetPositionFromFen(game.Fen, &why)) {
        error = "bad FEN tag: " + why;
        errorLine = game.FenLine;
        return false;
    }
    const int count = std::min<int>(plies, static_cast<int>(game.Moves.size()));
    for (int ply = 0; ply < count; ++ply) {
        TMoveEntry move;
        if (!SanToMove(game.Moves[ply].San, move, error)) {
            errorLine = game.Moves[ply].Line;
            return false;
        }
        std::string key = BookKey();
        if (key.size() > PositionTextMax) key.resize(PositionTextMax);
        const bool underPromotion =
            (move.Kind == MovePromotion || move.Kind == MoveCapturePromotion) &&
            move.Promotion != Queen;
        // A book move always promotes to a queen, so an under-promotion cannot be stored.
        if (!underPromotion) out.push_back({key, MoveToText(move), Pos.SideToMove});
        MakeMove(move);
    }
    return true;
}

}  // namespace

int BookBuild(int argc, char** argv) {
    int plies = DefaultPlies;
    int32_t minCount = 1;
    bool strict = false;
    const char* outName = nullptr;
    std::vector<const char*> inputs;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--strict") {
            strict = true;
        } else if (arg == "--plies" || arg == "--min-count") {
            const std::optional<int32_t> value =
                i + 1 < argc ? ParseIntegerIn<int32_t>(argv[i + 1], 1, INT32_MAX) : std::nullopt;
            if (!value) {
                std::fprintf(stderr, "book build: %s needs a number of at least 1\n", argv[i]);
                return ShowBookUsage(stderr);
            }
            if (arg == "--plies")
                plies = std::min<int32_t>(*value, MaxPlies);
            else
                minCount = *value;
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Before any game is read: a mistyped option must not cost a long build.
            std::fprintf(stderr, "book build: unknown option %s\n", argv[i]);
            return ShowBookUsage(stderr);
        } else if (!outName) {
            outName = argv[i];
        } else {
            inputs.push_back(argv[i]);
        }
    }
    if (!outName || inputs.empty()) return ShowBookUsage(stderr);
    for (const char* input : inputs) {
        std::FILE* file = std::fopen(input, "rb");
        if (!file) {
            std::fprintf(stderr, "book build: cannot open %s\n", input);
            return 1;
        }
        std::fclose(file);
    }
    // Before any game is read, as a mistyped command line: with the names swapped, the output
    // would be the user's PGN.
    if (const std::string why = RefusedOutput(outName, inputs); !why.empty()) {
        std::fprintf(stderr, "book build: will not overwrite %s: %s\n", outName, why.c_str());
        return 1;
    }

    PrepareBookEngine();
    std::map<std::pair<std::string, std::string>, MoveStats> stats;  // ordered: deterministic
    long gamesRead = 0, gamesSkipped = 0;
    std::vector<Occurrence> occurrences;
    for (const char* input : inputs) {
        std::FILE* file = std::fopen(input, "rb");
        if (!file) {
            std::fprintf(stderr, "book build: cannot open %s\n", input);
            return 1;
        }
        PgnReader reader(file);
        PgnGame game;
        while (reader.Next(game)) {
            ++gamesRead;
            std::string error = game.Error;
            int errorLine = game.ErrorLine;
            if (error.empty() && CollectGame(game, plies, occurrences, error, errorLine)) {
                for (const Occurrence& o : occurrences) {
                    MoveStats& s = stats[{o.Key, o.Move}];
                    ++s.Games;
                    s.Points += PointsFor(game.Result, o.Mover);
                }
                continue;
            }
            ++gamesSkipped;
            std::fprintf(stderr, "%s:%d: %s; game skipped\n", input, errorLine, error.c_str());
        }
        std::fclose(file);
    }
    if (strict && gamesSkipped > 0) {
        std::fprintf(stderr, "book build: %ld games skipped; no book written\n", gamesSkipped);
        return 1;
    }

    struct Entry {
        const std::string* Key;
        const std::string* Move;
        int32_t Weight;
    };
    std::vector<Entry> entries;
    for (const auto& [keyMove, s] : stats) {
        if (s.Games < minCount) continue;
        const int32_t weight = static_cast<int32_t>(std::min<int64_t>(s.Points, INT32_MAX));
        entries.push_back({&keyMove.first, &keyMove.second, weight});
    }
    const size_t found = entries.size();
    if (entries.size() > static_cast<size_t>(BookRecordsMax)) {
        // Keep the heaviest; ties broken by text so the cut is deterministic.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.Weight > b.Weight; });
        entries.resize(BookRecordsMax);
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(*a.Key, *a.Move) < std::tie(*b.Key, *b.Move);
        });
        std::fprintf(stderr,
                     "book build: %zu records found, only the %d heaviest are kept (the engine "
                     "reads at most %d)\n",
                     found, BookRecordsMax, BookRecordsMax);
    }

    if (entries.empty()) {
        // An empty book plays like no book: only a wrong input or option gives one.
        std::fprintf(stderr,
                     "book build: no records (%ld games read, %ld skipped); %s not written\n",
                     gamesRead, gamesSkipped, outName);
        return 1;
    }

    std::vector<BookRecord> records(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        BookRecord& r = records[i];
        std::memset(&r, 0, sizeof r);
        SetRecordPosition(r, *entries[i].Key);
        SetRecordMove(r, *entries[i].Move);
        SetRecordWeight(r, entries[i].Weight);
        SetRecordPreference(r, 0);
    }
    if (!WriteBookRecords(outName, records)) {
        std::fprintf(stderr, "book build: cannot write %s\n", outName);
        return 1;
    }
    std::printf("%ld games read, %ld skipped, %zu records written to %s\n", gamesRead, gamesSkipped,
                records.size(), outName);
    return 0;
}
