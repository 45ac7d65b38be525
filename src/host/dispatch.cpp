#include "host/dispatch.h"

#include <algorithm>
#include <cstdio>

#include "common/parse.h"
#include "host/channel.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/level.h"
#include "host/setup.h"
#include "position/board.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"

namespace {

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
    if (Contains(line, "new")) StartNewGame();
    if (Contains(line, "level ")) ParseLevel(line);
    if (Contains(line, "list")) ListMoves();
    if (Contains(line, "sd ")) {
        if (auto depth = ParseInteger<int32_t>(FirstNumber(line)))
            Search->Time.SetFixedDepth(*depth);
    }
    if (Contains(line, "st ")) {
        if (auto seconds = ParseInteger<int32_t>(FirstNumber(line)))
            Search->Time.SetFixedTime(*seconds);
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
    TTimeControl& control = Search->Time;
    control.StartClock();
    TMoveList moves;
    for (int i = 0; i < SpeedTestRuns; ++i) GenerateMoves(moves);
    control.StopClock();
    const int64_t seconds = control.ElapsedMillis() / 1000;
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
