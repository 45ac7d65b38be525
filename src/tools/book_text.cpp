// book_text.cpp: a book as lines of text: `tarnwick book dump` writes them, `from-text` reads them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "book/book.h"
#include "common/parse.h"
#include "tools/book_tool.h"

namespace {

// Turns a book into lines of text and back without changing a byte of its whole records. Dumping
// reads the records in file order and prints each as four fields, or as hex when the fields would
// not give the same bytes back. The way back parses line by line into zeroed records and writes
// the book only after the last line has parsed. The two directions are tied together: whatever the
// parser would trim, split or skip, the test that chooses the form must reject.
std::vector<BookRecord> ReadRecords(const char* fileName, bool& ok, long& tailBytes) {
    std::vector<BookRecord> records;
    ok = false;
    tailBytes = 0;
    std::FILE* file = std::fopen(fileName, "rb");
    if (!file) return records;
    BookRecord record;
    size_t got;
    // Reading in items of one byte makes a short last read return its byte count: a file of 200
    // bytes gives two records and a tail of 16.
    while ((got = std::fread(&record, 1, sizeof record, file)) == sizeof record)
        records.push_back(record);
    tailBytes = static_cast<long>(got);
    // A read error also ends the loop, so it is told apart from the end of the file here, while
    // the file is still open.
    ok = !std::ferror(file);
    std::fclose(file);
    return records;
}

// A field is a length byte, the text, then padding. The parser starts from a zeroed record, so
// padding that is not zero would be lost: with length 2 in a field of 5 bytes, bytes 3 and 4 must
// be 0.
bool IsCleanText(const uint8_t* field, size_t size) {
    const size_t length = field[0];
    if (length > size - 1) return false;
    for (size_t i = 1 + length; i < size; ++i)
        if (field[i] != 0) return false;
    // A control byte could break the line or be trimmed, and a bar would split the field in two.
    for (size_t i = 1; i <= length; ++i)
        if (field[i] < 0x20 || field[i] > 0x7e || field[i] == '|') return false;
    // TrimBlanks would take these spaces off when the line is read back.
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

// Spaces and tabs off both ends, a CR off the end: narrower than common/parse.h's Trim,
// which takes every control byte.
std::string_view TrimBlanks(std::string_view s) {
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

// Expects a line already trimmed and not empty. On false, `error` is set and `r` may be partly
// filled, so the caller must not use it.
bool ParseRecordLine(std::string_view line, BookRecord& r, std::string& error) {
    std::memset(&r, 0, sizeof r);
    if (line.substr(0, 4) == "raw ") {
        const std::string_view hex = TrimBlanks(line.substr(4));
        // This exact length also keeps the index 2 * i + 1 below inside `hex`.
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
        // The last field takes the rest of the line, bars included, so "a | b | 1 | 0 | x" leaves
        // "0 | x" in it and is refused after the loop.
        const size_t bar = f < 3 ? line.find('|', start) : std::string_view::npos;
        if (f < 3 && bar == std::string_view::npos) {
            error = "expected POSITION | MOVE | WEIGHT | PREFERENCE";
            return false;
        }
        fields[f] =
            TrimBlanks(line.substr(start, bar == std::string_view::npos ? bar : bar - start));
        // After the last field this wraps from npos to 0, but the loop ends there and `start` is
        // not read again.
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

}  // namespace

int BookDump(int argc, char** argv) {
    if (argc != 1) {
        return ShowBookUsage(stderr);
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
            // The texts are views with no terminating zero of their own, so each is printed by its
            // length.
            std::printf("%.*s | %.*s | %d | %d\n", static_cast<int>(RecordPosition(r).size()),
                        RecordPosition(r).data(), static_cast<int>(RecordMove(r).size()),
                        RecordMove(r).data(), RecordWeight(r), RecordPreference(r));
        } else {
            // Unsigned bytes in memory order: a signed one from 0x80 up would print as more than
            // two digits.
            const auto* bytes = reinterpret_cast<const uint8_t*>(&r);
            std::printf("raw ");
            for (size_t i = 0; i < sizeof r; ++i) std::printf("%02x", bytes[i]);
            std::printf("\n");
        }
    }
    // The leftover bytes are only reported, on stderr, so that stdout stays readable by from-text;
    // the status is still 0.
    if (tail > 0)
        std::fprintf(stderr, "book dump: %ld bytes at the end are not a whole record\n", tail);
    return 0;
}

int BookFromText(int argc, char** argv) {
    if (argc != 2) {
        return ShowBookUsage(stderr);
    }
    std::FILE* in = std::fopen(argv[0], "rb");
    if (!in) {
        std::fprintf(stderr, "book from-text: cannot open %s\n", argv[0]);
        return 1;
    }
    if (const std::string why = RefusedOutput(argv[1], {argv[0]}); !why.empty()) {
        std::fprintf(stderr, "book from-text: will not overwrite %s: %s\n", argv[1], why.c_str());
        std::fclose(in);
        return 1;
    }
    std::vector<BookRecord> records;
    std::string line;
    int lineNumber = 0;
    bool failed = false;
    // `c` keeps the character that ended the line, so a last line without a newline is still
    // parsed before the loop stops.
    for (int c = 0; c != EOF && !failed;) {
        line.clear();
        while ((c = std::getc(in)) != EOF && c != '\n') line += static_cast<char>(c);
        if (c == EOF && line.empty()) break;
        // Counted before the skip, so a reported number is the line's place in the file.
        ++lineNumber;
        const std::string_view text = TrimBlanks(line);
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
    // The failed line's record was pushed as well; returning here drops the whole list.
    if (failed) return 1;
    if (records.empty()) {
        std::fprintf(stderr, "book from-text: no records in %s; %s not written\n", argv[0],
                     argv[1]);
        return 1;
    }
    if (!WriteBookRecords(argv[1], records)) {
        std::fprintf(stderr, "book from-text: cannot write %s\n", argv[1]);
        return 1;
    }
    // Nothing is cut, unlike in BookBuild: the file holds all the records and only a warning is
    // given.
    if (records.size() > static_cast<size_t>(BookRecordsMax))
        std::fprintf(stderr, "book from-text: %zu records; the engine reads the first %d\n",
                     records.size(), BookRecordsMax);
    std::printf("%zu records written to %s\n", records.size(), argv[1]);
    return 0;
}
