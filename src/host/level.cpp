#include "host/level.h"

#include "common/parse.h"
#include "host/dispatch.h"
#include "host/game.h"
#include "position/notation.h"

namespace {

constexpr int64_t SecondsPerMinute = 60;
constexpr int MpsFieldWidth = 4;   // MPS: at most 4 characters
constexpr int BaseFieldWidth = 6;  // BASE after a zero MPS: at most 6 characters
constexpr size_t MpsPosition = 6;  // 0-based: the seventh character of the line
constexpr size_t BasePosition = 8;

// A base time in seconds: minutes, or xboard's minutes:seconds for short games.
std::optional<int32_t> ParseBaseSeconds(std::string_view text) {
    const size_t colon = text.find(':');
    const auto minutes = ParseInteger<int32_t>(text.substr(0, colon));
    if (!minutes) return std::nullopt;
    int64_t seconds = *minutes * SecondsPerMinute;
    if (colon != std::string_view::npos) {
        const std::string_view rest = text.substr(colon + 1);
        const auto extra = ParseInteger<int32_t>(rest);
        if (*minutes < 0 || !extra || rest[0] == '-') return std::nullopt;
        seconds += *extra;
    }
    if (seconds < INT32_MIN || seconds > INT32_MAX) return std::nullopt;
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

std::optional<TLevel> ReadLevel(std::string_view line) {
    if (line.size() <= MpsPosition) return std::nullopt;
    if (line[MpsPosition] == '0') {
        // Incremental clock: BASE minutes (or m:ss) and INC seconds.
        if (line.size() <= BasePosition) return std::nullopt;
        const size_t blank = line.find(' ', BasePosition);
        if (blank == std::string_view::npos || blank - BasePosition > BaseFieldWidth)
            return std::nullopt;
        const auto base = ParseBaseSeconds(line.substr(BasePosition, blank - BasePosition));
        const auto inc = ParseInteger<int32_t>(NumberRun(line, blank + 1, false));
        if (!base || !inc) return std::nullopt;
        return TLevel{0, *base, *inc};
    }
    // Periods of MPS moves in BASE minutes; INC is not read.
    const size_t blank = line.find(' ', MpsPosition);
    if (blank == std::string_view::npos || blank - MpsPosition > MpsFieldWidth) return std::nullopt;
    const auto mps = ParseInteger<int32_t>(line.substr(MpsPosition, blank - MpsPosition));
    const auto base = ParseBaseSeconds(NumberRun(line, blank + 1, true));
    if (!mps || *mps < 1 || !base) return std::nullopt;  // a period needs at least one move
    return TLevel{*mps, *base, 0};
}

void ApplyLevel(std::string_view line) {
    const auto level = ReadLevel(line);
    if (!level) return;
    if (level->MovesPerPeriod == 0)
        Game.Clock.SetIncremental(level->BaseSeconds, level->IncrementSeconds);
    else
        Game.Clock.SetPeriods(level->MovesPerPeriod, level->BaseSeconds);
}
