// book_tool.cpp: makes, inspects and converts book files (build, probe, dump, from-text).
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
#include "eval/eval.h"
#include "host/play.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"
#include "tools/tools.h"

namespace {

constexpr int DefaultPlies = 20;
constexpr int MaxPlies = 200;  // far below the history stacks' room

// Points a game adds to the weight of each move played in it, by the result for the side
// that played the move.
constexpr int PointsWin = 3;
constexpr int PointsDraw = 2;  // also an unfinished game ("*")
constexpr int PointsLoss = 1;

// The book tools need the position, the generator and the book tables.
void PrepareEngine() {
    CreateEval();
    CreateSearch();
    CreateBook();
    InitTables();
    SetInitialPosition();
}

// The book commands' usage; returns the exit status: 0 on stdout, 2 on stderr.
int ShowUsage(std::FILE* out) {
    PrintUsageLines(out, BookUsage);
    std::fputc('\n', out);
    std::fputs(BookDetails, out);
    return out == stdout ? 0 : 2;
}

std::vector<BookRecord> ReadRecords(const char* fileName, bool& ok, long& tailBytes) {
    std::vector<BookRecord> records;
    ok = false;
    tailBytes = 0;
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return records;
    BookRecord record;
    size_t got;
    while ((got = std::fread(&record, 1, sizeof record, file)) == sizeof record)
        records.push_back(record);
    tailBytes = static_cast<long>(got);
    ok = !std::ferror(file);
    std::fclose(file);
    return records;
}

bool WriteRecords(const char* fileName, const std::vector<BookRecord>& records) {
    std::FILE* file = std::fopen(fileName, "wb");
    if (!file) return false;
    const bool written = records.empty() || std::fwrite(records.data(), sizeof(BookRecord),
                                                        records.size(), file) == records.size();
    return std::fclose(file) == 0 && written;
}

// ---- build ----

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

int BuildBook(int argc, char** argv) {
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
                return ShowUsage(stderr);
            }
            if (arg == "--plies")
                plies = std::min<int32_t>(*value, MaxPlies);
            else
                minCount = *value;
            ++i;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // Before any game is read: a mistyped option must not cost a long build.
            std::fprintf(stderr, "book build: unknown option %s\n", argv[i]);
            return ShowUsage(stderr);
        } else if (!outName) {
            outName = argv[i];
        } else {
            inputs.push_back(argv[i]);
        }
    }
    if (!outName || inputs.empty()) return ShowUsage(stderr);
    for (const char* input : inputs) {
        std::FILE* file = std::fopen(input, "rb");
        if (!file) {
            std::fprintf(stderr, "book build: cannot open %s\n", input);
            return 1;
        }
        std::fclose(file);
    }

    PrepareEngine();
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

    std::vector<BookRecord> records(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        BookRecord& r = records[i];
        std::memset(&r, 0, sizeof r);
        SetRecordPosition(r, *entries[i].Key);
        SetRecordMove(r, *entries[i].Move);
        SetRecordWeight(r, entries[i].Weight);
        SetRecordPreference(r, 0);
    }
    if (!WriteRecords(outName, records)) {
        std::fprintf(stderr, "book build: cannot write %s\n", outName);
        return 1;
    }
    std::printf("%ld games read, %ld skipped, %zu records written to %s\n", gamesRead, gamesSkipped,
                records.size(), outName);
    return 0;
}

// ---- probe ----

// Why the file cannot be a book ("" when it can be one): a book is whole records whose
// text lengths fit their fields. Text or other data almost never passes both tests.
std::string NotABook(std::FILE* file) {
    BookRecord record;
    long number = 0;
    size_t got;
    while ((got = std::fread(&record, 1, sizeof record, file)) == sizeof record) {
        ++number;
        if (record.PositionText[0] > PositionTextMax || record.MoveText[0] > MoveTextMax)
            return "record " + std::to_string(number) + " has a text longer than its field";
    }
    if (std::ferror(file)) return "it cannot be read";
    if (got > 0) return "its size is not a whole number of 92-byte records";
    return "";
}

int ProbeTool(int argc, char** argv) {
    if (argc < 1) return ShowUsage(stderr);
    PrepareEngine();
    if (argc > 1) {
        // The FEN may come as one argument or as its six fields.
        std::string fen = argv[1];
        for (int i = 2; i < argc; ++i) fen += std::string(" ") + argv[i];
        std::string why;
        if (!SetPositionFromFen(fen, &why)) {
            std::fprintf(stderr, "book probe: bad FEN: %s\n", why.c_str());
            return 2;
        }
    }
    std::FILE* file = std::fopen(argv[0], "rb");
    if (!file) {
        std::fprintf(stderr, "book probe: cannot open %s\n", argv[0]);
        return 1;
    }
    const std::string notABook = NotABook(file);
    std::fclose(file);
    if (!notABook.empty()) {
        std::fprintf(stderr, "book probe: %s is not a book: %s\n", argv[0], notABook.c_str());
        return 1;
    }
    Book->CurrentBook = GuideBookIndex;
    LoadBook(argv[0]);

    std::string key = BookKey();
    if (key.size() > PositionTextMax) key.resize(PositionTextMax);
    std::printf("key: %s\n", key.c_str());
    int candidates = 0;
    const BookRecord* table = Book->Tables[GuideBookIndex];
    for (int32_t slot = 1; slot <= Book->ScanBound[GuideBookIndex]; ++slot) {
        const BookRecord& r = table[slot];
        const int32_t weight = RecordWeight(r);
        if (RecordPosition(r) != key || weight <= 0 || RecordMove(r) == "FILL") continue;
        ++candidates;
        const int32_t preference = RecordPreference(r);
        int64_t low = 1, high = weight;
        switch (preference) {
            case 1:
                low -= 2000, high -= 2000;
                break;
            case 2:
                low *= 2, high *= 2;
                break;
            case 3:
                low += 1000, high += 1000;
                break;
            case 4:
                low /= 2, high /= 2;
                break;
            default:
                break;
        }
        const std::string move(RecordMove(r));
        const char* note = "";
        if (high <= 0) {
            note = "  (never chosen: score never above 0)";
        } else if (move != "NONE") {
            if (!FindLegalMove(move)) note = "  (not a legal move here)";
        }
        std::printf("slot %6d  %-4s  weight %10d  class %d  score %lld..%lld%s\n", slot,
                    move.c_str(), weight, preference, static_cast<long long>(low),
                    static_cast<long long>(high), note);
    }
    if (candidates == 0) std::printf("no candidates\n");
    return 0;
}

// ---- dump and from-text ----

bool IsCleanText(const uint8_t* field, size_t size) {
    const size_t length = field[0];
    if (length > size - 1) return false;
    for (size_t i = 1 + length; i < size; ++i)
        if (field[i] != 0) return false;
    for (size_t i = 1; i <= length; ++i)
        if (field[i] < 0x20 || field[i] > 0x7e || field[i] == '|') return false;
    if (length > 0 && (field[1] == ' ' || field[length] == ' ')) return false;
    return true;
}

// Whether the text form POSITION | MOVE | WEIGHT | PREFERENCE reproduces the record exactly.
// A line that from-text would take for a comment or a raw record cannot carry one: a
// position text that starts with "#", or is "raw" or starts with "raw " (its line starts
// with "raw ").
bool HasCleanText(const BookRecord& r) {
    const std::string_view position = RecordPosition(r);
    return IsCleanText(r.PositionText, sizeof r.PositionText) &&
           IsCleanText(r.MoveText, sizeof r.MoveText) && !position.starts_with('#') &&
           position != "raw" && !position.starts_with("raw ");
}

int DumpTool(int argc, char** argv) {
    if (argc != 1) {
        return ShowUsage(stderr);
    }
    bool ok;
    long tail;
    const std::vector<BookRecord> records = ReadRecords(argv[0], ok, tail);
    if (!ok) {
        std::fprintf(stderr, "book dump: cannot read %s\n", argv[0]);
        return 1;
    }
    for (const BookRecord& r : records) {
        if (HasCleanText(r)) {
            std::printf("%.*s | %.*s | %d | %d\n", static_cast<int>(RecordPosition(r).size()),
                        RecordPosition(r).data(), static_cast<int>(RecordMove(r).size()),
                        RecordMove(r).data(), RecordWeight(r), RecordPreference(r));
        } else {
            const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
            std::printf("raw ");
            for (size_t i = 0; i < sizeof r; ++i) std::printf("%02x", bytes[i]);
            std::printf("\n");
        }
    }
    if (tail > 0)
        std::fprintf(stderr, "book dump: %ld bytes at the end are not a whole record\n", tail);
    return 0;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseRecordLine(std::string_view line, BookRecord& r, std::string& error) {
    std::memset(&r, 0, sizeof r);
    if (line.substr(0, 4) == "raw ") {
        const std::string_view hex = Trim(line.substr(4));
        if (hex.size() != 2 * sizeof r) {
            error = "raw record needs 184 hex digits";
            return false;
        }
        auto* bytes = reinterpret_cast<uint8_t*>(&r);
        for (size_t i = 0; i < sizeof r; ++i) {
            const int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                error = "raw record holds a non-hex character";
                return false;
            }
            bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
        return true;
    }
    std::string_view fields[4];
    size_t start = 0;
    for (int f = 0; f < 4; ++f) {
        const size_t bar = f < 3 ? line.find('|', start) : std::string_view::npos;
        if (f < 3 && bar == std::string_view::npos) {
            error = "expected POSITION | MOVE | WEIGHT | PREFERENCE";
            return false;
        }
        fields[f] = Trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
        start = bar + 1;
    }
    if (fields[3].find('|') != std::string_view::npos) {
        error = "too many fields";
        return false;
    }
    if (fields[0].size() > PositionTextMax || fields[1].size() > MoveTextMax) {
        error = "position text over 78 or move text over 4 characters";
        return false;
    }
    const std::optional<int32_t> weight = ParseInteger<int32_t>(fields[2]);
    const std::optional<int32_t> preference = ParseInteger<int32_t>(fields[3]);
    if (!weight || !preference) {
        error = "weight and preference must be 32-bit integers";
        return false;
    }
    SetRecordPosition(r, fields[0]);
    SetRecordMove(r, fields[1]);
    SetRecordWeight(r, *weight);
    SetRecordPreference(r, *preference);
    return true;
}

int FromTextTool(int argc, char** argv) {
    if (argc != 2) {
        return ShowUsage(stderr);
    }
    std::FILE* in = std::fopen(argv[0], "rb");
    if (!in) {
        std::fprintf(stderr, "book from-text: cannot open %s\n", argv[0]);
        return 1;
    }
    std::vector<BookRecord> records;
    std::string line;
    int lineNumber = 0;
    bool failed = false;
    for (int c = 0; c != EOF && !failed;) {
        line.clear();
        while ((c = std::getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
        if (c == EOF && line.empty()) break;
        ++lineNumber;
        const std::string_view text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        BookRecord r;
        std::string error;
        if (!ParseRecordLine(text, r, error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[0], lineNumber, error.c_str());
            failed = true;
        }
        records.push_back(r);
    }
    std::fclose(in);
    if (failed) return 1;
    if (!WriteRecords(argv[1], records)) {
        std::fprintf(stderr, "book from-text: cannot write %s\n", argv[1]);
        return 1;
    }
    if (records.size() > static_cast<size_t>(BookRecordsMax))
        std::fprintf(stderr, "book from-text: %zu records; the engine reads the first %d\n",
                     records.size(), BookRecordsMax);
    std::printf("%zu records written to %s\n", records.size(), argv[1]);
    return 0;
}

}  // namespace

const char BookUsage[] =
    "tarnwick book build OUT.twk GAMES.pgn ... [--plies N] [--min-count K] [--strict]\n"
    "tarnwick book probe FILE [FEN]\n"
    "tarnwick book dump FILE\n"
    "tarnwick book from-text TEXT OUT.twk\n";

const char BookDetails[] =
    "book build      reads the PGN games and writes one record per (position, move) seen in\n"
    "                the first N plies of a game (default 20). Comments, variations, NAGs\n"
    "                and \"e.p.\" are skipped; FEN/SetUp tags give the start position. A game\n"
    "                with an error is reported (file:line) and skipped.\n"
    "                Weight: every game in which the move was played in that position adds\n"
    "                3 points if the side that played it won, 2 for a draw or an unfinished\n"
    "                game (*), 1 for a loss; so both how often and how well a move was\n"
    "                played count. Moves played in fewer than K games (--min-count, default\n"
    "                1) are dropped. Preference is 0. Records are sorted by position text,\n"
    "                then move. At most 100000 records are written; beyond that the lowest\n"
    "                weights go. --strict fails (exit status 1, no book written) if any game\n"
    "                was skipped.\n"
    "book probe      lists the entries the engine would choose among for the position (a\n"
    "                FEN, one argument or six; default the initial position): weight,\n"
    "                preference class and the range of the entry's random score. A file\n"
    "                that is not whole records with text lengths that fit their fields is\n"
    "                refused as not a book.\n"
    "book dump       prints every record as one line of text:\n"
    "                    POSITION | MOVE | WEIGHT | PREFERENCE\n"
    "                or, for a record whose bytes the text form cannot carry exactly,\n"
    "                    raw HEX (the 92 bytes in hexadecimal)\n"
    "book from-text  writes a book from such lines (empty lines and lines starting with #\n"
    "                are skipped); dump and from-text reproduce a book byte for byte.\n";

int BookTool(int argc, char** argv) {
    if (argc < 1) return ShowUsage(stderr);
    if (!std::strcmp(argv[0], "--help") || !std::strcmp(argv[0], "-h")) return ShowUsage(stdout);
    const std::string_view command = argv[0];
    if (command == "build") return BuildBook(argc - 1, argv + 1);
    if (command == "probe") return ProbeTool(argc - 1, argv + 1);
    if (command == "dump") return DumpTool(argc - 1, argv + 1);
    if (command == "from-text") return FromTextTool(argc - 1, argv + 1);
    std::fprintf(stderr, "book: unknown command '%s'\n", argv[0]);
    return ShowUsage(stderr);
}
