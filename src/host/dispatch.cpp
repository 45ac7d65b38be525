#include "host/dispatch.h"

#include <algorithm>
#include <cstdio>

#include "host/channel.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/platform.h"
#include "position/board.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"

namespace {

constexpr int32_t SdTimeLimit = 43200;  // seconds: in depth mode the depth decides
constexpr int32_t StDepthLimit = 28;
constexpr int SpeedTestRuns = 10'000'000;

bool Contains(std::string_view line, std::string_view keyword) {
    return line.find(keyword) != std::string_view::npos;
}

}  // namespace

void DispatchLine(std::string_view line) {
    // Every test is made, in this order; several may fire on one line.
    if (Contains(line, "go") && GamePly != 2) {
        StopFlag = false;
        EngineMove();
    }
    if (Contains(line, "new")) {
        InitTables();
        SetInitialPosition();
    }
    if (Contains(line, "level ")) ParseLevel(line);
    if (Contains(line, "list")) ListMoves();
    if (Contains(line, "sd ")) {
        if (auto depth = NumberTokenValue(FirstNumber(line))) {
            DepthLimit = std::max<int32_t>(*depth, 1);  // no search would leave no move
            TimeLimit = SdTimeLimit;
            TimeMode = 1;
        }
    }
    if (Contains(line, "st ")) {
        if (auto seconds = NumberTokenValue(FirstNumber(line))) {
            TimeLimit = *seconds;
            DepthLimit = StDepthLimit;
            TimeMode = 0;
        }
    }
    if (Contains(line, "stest")) SpeedTest();
    if (Contains(line, "stop")) StopFlag = true;
    if (Contains(line, "undo")) UndoLastMove();
    if (Contains(line, "quit")) QuitRequested = true;

    // Every line of four characters or more, commands included, is tried as a move.
    if (line.size() >= 4 && OpponentMove(line) && !StopFlag) EngineMove();
}

std::string FirstNumber(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsNumberChar(text[i])) continue;
        if (i > 0 && text[i - 1] != ' ' && text[i - 1] != '=') continue;
        size_t end = i;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        return std::string(text.substr(i, end - i));
    }
    return {};
}

std::optional<int32_t> NumberTokenValue(std::string_view token) {
    const bool negative = !token.empty() && token[0] == '-';
    if (negative) token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > int64_t{INT32_MAX} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

void ListMoves() {
    TMoveList moves;
    GenerateMoves(moves);
    std::string text = " List of generated moves: \r\n";
    for (const TMoveEntry& m : moves) text += MoveToText(m) + ' ';
    text += "\r\n";
    WriteDiagnostic(text);
}

void SpeedTest() {
    WriteDiagnostic(" Testing move generation speed, please wait... \r\n");
    // The search's own clock readings: the next level-mode allocation counts this run.
    StartTime = MonotonicMillis();
    TMoveList moves;
    for (int i = 0; i < SpeedTestRuns; ++i) GenerateMoves(moves);
    ClockNow = MonotonicMillis();
    const int64_t seconds = (ClockNow - StartTime) / 1000;
    WriteDiagnostic(
        FormatMinutesSeconds(static_cast<int32_t>(std::min<int64_t>(seconds, INT32_MAX))) + "\r\n");
}

std::string FormatMinutesSeconds(int32_t s) {
    if (s < 0) s = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

void UndoLastMove() {
    if (GamePly > 0) UnmakeMove();
}
