// The search object, the time-control settings and the two time operations.
#include "search/search.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "host/platform.h"
#include "position/notation.h"
#include "search/ttable.h"

TSearch* Search = nullptr;

uint8_t TimeMode = 2;
int32_t DepthLimit = 7;
int32_t TimeLimit = 10;
int32_t TimeLeft = 300;
int32_t MovesToGo = 30;
int32_t Increment = 0;
int32_t MovesLeft = 0;
int32_t MovesPerPeriod = 0;
int32_t PeriodTime = 0;
int64_t StartTime = 0;
int64_t ClockNow = 0;
int32_t ElapsedSeconds = 0;
int32_t LastSearchSeconds = 0;
bool TimeExpired = false;

namespace {

constexpr int32_t LevelDepthLimit = 28;
constexpr int64_t SecondsPerMinute = 60;
constexpr int MpsFieldWidth = 4;   // "level " MPS: at most 4 characters
constexpr int BaseFieldWidth = 6;  // BASE after a zero MPS: at most 6 characters
constexpr size_t MpsPosition = 6;  // 0-based: the seventh character of the line
constexpr size_t BasePosition = 8;

// Clock arithmetic never wraps: results are held to the 32-bit range.
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The standard conversion of a 32-bit signed decimal: optional minus, then digits only.
std::optional<int32_t> ParseInt32(std::string_view text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        if (v > int64_t{1} << 31) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(v);
}

// A base time in seconds: minutes, or xboard's minutes:seconds for short games.
std::optional<int32_t> ParseBaseSeconds(std::string_view text) {
    const size_t colon = text.find(':');
    const auto minutes = ParseInt32(text.substr(0, colon));
    if (!minutes) return std::nullopt;
    int64_t seconds = *minutes * SecondsPerMinute;
    if (colon != std::string_view::npos) {
        const std::string_view rest = text.substr(colon + 1);
        const auto extra = ParseInt32(rest);
        if (*minutes < 0 || !extra || rest[0] == '-') return std::nullopt;
        seconds += *extra;
    }
    if (seconds != Saturate(seconds)) return std::nullopt;
    return static_cast<int32_t>(seconds);
}

// The run of number characters from `start`, then ":" and digits when the base has seconds.
std::string_view NumberRun(std::string_view line, size_t start, bool allowSeconds) {
    size_t end = start;
    while (end < line.size() && IsNumberChar(line[end])) ++end;
    if (allowSeconds && end + 1 < line.size() && line[end] == ':' && line[end + 1] >= '0' &&
        line[end + 1] <= '9') {
        end += 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    }
    return line.substr(start, end - start);
}

}  // namespace

int32_t ElapsedWholeSeconds(int64_t from, int64_t to) {
    const uint64_t millis =
        to >= from ? uint64_t(to) - uint64_t(from) : uint64_t(from) - uint64_t(to);
    return static_cast<int32_t>(std::min<uint64_t>(millis / 1000, INT32_MAX));
}

void CreateSearch() {
    if (!Search) Search = new TSearch;
}

void FreeSearch() {
    delete Search;
    Search = nullptr;
}

// "level MPS BASE INC", read by character position. A line whose fields cannot be read
// (not a number, longer than its field, missing) changes nothing at all.
void ParseLevel(std::string_view line) {
    if (line.size() <= MpsPosition) return;
    if (line[MpsPosition] == '0') {
        // Incremental clock: BASE minutes (or m:ss) and INC seconds.
        if (line.size() <= BasePosition) return;
        const size_t blank = line.find(' ', BasePosition);
        if (blank == std::string_view::npos || blank - BasePosition > BaseFieldWidth) return;
        const auto base = ParseBaseSeconds(line.substr(BasePosition, blank - BasePosition));
        const auto inc = ParseInt32(NumberRun(line, blank + 1, false));
        if (!base || !inc) return;
        DepthLimit = LevelDepthLimit;
        TimeMode = 2;
        TimeLeft = *base;
        TimeLimit = TimeLeft / MovesToGo;
        Increment = *inc;
        return;
    }
    // Periods of MPS moves in BASE minutes; INC is not read.
    const size_t blank = line.find(' ', MpsPosition);
    if (blank == std::string_view::npos || blank - MpsPosition > MpsFieldWidth) return;
    const auto mps = ParseInt32(line.substr(MpsPosition, blank - MpsPosition));
    const auto base = ParseBaseSeconds(NumberRun(line, blank + 1, true));
    if (!mps || *mps < 1 || !base) return;  // a period needs at least one move
    DepthLimit = LevelDepthLimit;
    TimeMode = 3;
    MovesLeft = MovesPerPeriod = *mps;
    TimeLeft = PeriodTime = *base;
    TimeLimit = TimeLeft / MovesToGo;
    Increment = 0;
}

void AllocateTime() {
    if (TimeMode == 2) {
        TimeLeft = Saturate(int64_t{TimeLeft} - LastSearchSeconds);
        TimeLimit = TimeLeft / MovesToGo;
        if (Increment > 0) {
            TimeLimit = Saturate(int64_t{TimeLimit} + Increment);
            TimeLeft = Saturate(int64_t{TimeLeft} + Increment);
        }
    } else if (TimeMode == 3) {
        MovesLeft = Saturate(int64_t{MovesLeft} - 1);
        // The previous search's readings, also when the last move came from the book.
        TimeLeft = Saturate(int64_t{TimeLeft} - ElapsedWholeSeconds(StartTime, ClockNow));
        if (MovesLeft == 0) {  // a new period; unused time is not carried over
            MovesLeft = MovesPerPeriod;
            TimeLeft = PeriodTime;
        }
        const int32_t half = TimeLeft / 2;
        TimeLimit = half / std::max(MovesLeft, 1) + half / MovesToGo;
    }
}

bool TSearch::CheckTime() {
    ClockNow = MonotonicMillis();
    if (ElapsedWholeSeconds(StartTime, ClockNow) < TimeLimit) return false;
    if (IterationDepth <= 3) return false;  // the first three iterations always finish
    TimeExpired = true;
    if (int64_t{TimeLimit} * 10 >= ElapsedSeconds) return true;
    // The recorded time is beyond ten times the limit: the clock jumped; start afresh.
    StartTime = ClockNow;
    TimeExpired = false;
    return false;
}
