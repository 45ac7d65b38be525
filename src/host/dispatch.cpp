#include "host/dispatch.h"

#include <algorithm>
#include <cstdio>

#include "common/clock.h"
#include "common/parse.h"
#include "common/version.h"
#include "host/channel.h"
#include "host/engine.h"
#include "host/game.h"
#include "host/level.h"
#include "host/options.h"
#include "host/play.h"
#include "host/setup.h"
#include "host/xboard_listener.h"
#include "position/board.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/makemove.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "search/search.h"

namespace {

constexpr int SpeedTestRuns = 10'000'000;

bool Contains(std::string_view line, std::string_view keyword) {
    return line.find(keyword) != std::string_view::npos;
}

void EnterEditMode() {
    TEditBoard& edit = Game.Edit;
    edit.Active = true;
    edit.White = true;
    // The current position, from its FEN placement: xboard may edit it without "#".
    for (auto& rank : edit.Squares)
        for (char& c : rank) c = '.';
    const std::string fen = PositionToFen();
    int rank = 0, file = 0;
    for (char c : fen) {
        if (c == ' ') break;
        if (c == '/') {
            ++rank, file = 0;
        } else if (c >= '1' && c <= '8') {
            for (int n = c - '0'; n > 0 && file < 8; --n) edit.Squares[rank][file++] = '.';
        } else if (rank < 8 && file < 8) {
            edit.Squares[rank][file++] = c;
        }
    }
}

// The edited board as FEN: castling where king and rook stand on their home squares, no
// en-passant square, the side to move and the move number as before "edit" (the clock's
// periods go on).
std::string EditedFen() {
    const TEditBoard& edit = Game.Edit;
    std::string fen;
    for (int rank = 0; rank < 8; ++rank) {
        int empty = 0;
        for (char c : edit.Squares[rank]) {
            if (c == '.') {
                ++empty;
                continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += c;
        }
        if (empty) fen += char('0' + empty);
        if (rank < 7) fen += '/';
    }
    fen += Pos.SideToMove == White ? " w " : " b ";
    const auto at = [&](int rank, char file) { return edit.Squares[8 - rank][file - 'a']; };
    std::string castling;
    if (at(1, 'e') == 'K' && at(1, 'h') == 'R') castling += 'K';
    if (at(1, 'e') == 'K' && at(1, 'a') == 'R') castling += 'Q';
    if (at(8, 'e') == 'k' && at(8, 'h') == 'r') castling += 'k';
    if (at(8, 'e') == 'k' && at(8, 'a') == 'r') castling += 'q';
    fen += castling.empty() ? "-" : castling;
    fen += " - 0 " + std::to_string(GameMoveNumber());
    return fen;
}

// "edit" and "setboard": a position the FEN reader refuses leaves the old one.
void SetUpPosition(std::string_view fen) {
    std::string error;
    if (!SetPositionFromFen(fen, &error)) {
        SendLineAsIs("Error (illegal position): " + error);  // as xboard spells it
        return;                                              // the old position stays
    }
    RecordKey();
}

void LeaveEditMode() {
    Game.Edit.Active = false;
    SetUpPosition(EditedFen());
}

// One line in edit mode: never a command or a move.
void EditLine(std::string_view line) {
    TEditBoard& edit = Game.Edit;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line == ".") {
        LeaveEditMode();
    } else if (line == "#") {
        for (auto& rank : edit.Squares)
            for (char& c : rank) c = '.';
    } else if (line == "c") {
        edit.White = !edit.White;
    } else if (line.size() == 3 && line[1] >= 'a' && line[1] <= 'h' && line[2] >= '1' &&
               line[2] <= '8') {
        const char piece = line[0];
        char& square = edit.Squares['8' - line[2]][line[1] - 'a'];
        if (piece == 'x' || piece == 'X') {
            square = '.';
        } else if (std::string_view("PNBRQKpnbrqk").find(piece) != std::string_view::npos) {
            const char upper = char(piece & ~0x20);
            square = edit.White ? upper : char(upper | 0x20);
        }
    }
}

// Every feature whose default does not fit: xboard then sends what this engine reads. The
// final done=1 ends xboard's wait for features that the start-up's done=0 began.
void SendFeatures() {
    SendXboardOptions();  // the GUI's engine settings dialog
    SendLineAsIs(
        "feature ping=1 setboard=1 playother=0 san=0 usermove=0 time=1 draw=0 "
        "sigint=0 sigterm=0 reuse=1 analyze=1 myname=\"Tarnwick " +
        std::string(EngineVersion) +
        "\" variants=\"normal\" colors=0 ics=0 name=0 pause=0 nps=0 debug=0 "
        "memory=0 smp=0 done=1");
}

// The commands known by their first word. They answer or record and end the line's
// dispatch: none of them is a substring command or a move.
bool WordCommand(std::string_view line) {
    line = Trim(line);
    const std::string_view word = FirstWord(line);
    const std::string_view rest = Trim(line.substr(word.size()));
    if (word == "protover") {
        if (AnnouncesFeatures(line)) SendFeatures();
    } else if (word == "setboard") {
        SetUpPosition(rest);
    } else if (word == "analyze") {
        Game.Analysing = true;
    } else if (word == "exit") {
        Game.Analysing = false;
    } else if (word == ".") {
        // The status of the last analysis, when none runs (it ended by itself).
        if (Game.Analysing) SendStatus(Search->Status());
    } else if (word == "option") {
        SetXboardOption(rest);  // from the settings dialog
    } else if (word == "accepted" || word == "rejected") {
        // xboard's answers to the feature list.
    } else if (word == "ping") {
        // Answered when taken up: after the move of a search that was running when it came.
        SendLine(rest.empty() ? "pong" : "pong " + std::string(rest), true);
    } else if (word == "time" || word == "otim") {
        // Centiseconds on the clocks, kept for the time control; a bad number keeps the old.
        // Beyond a century a clock is read as a century: the milliseconds stay in range.
        constexpr int64_t LongestCentis = int64_t{315'360'000'000};
        if (const auto centis = ParseInteger<int64_t>(rest))
            (word == "time" ? Game.EngineClockMs : Game.OpponentClockMs) =
                std::clamp(*centis, -LongestCentis, LongestCentis) * 10;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool AnnouncesFeatures(std::string_view line) {
    line = Trim(line);
    if (FirstWord(line) != "protover") return false;
    const auto version = ParseInteger<int32_t>(Trim(line.substr(8)));
    return version && *version >= 2;
}

void DispatchLine(std::string_view line) {
    if (Game.Edit.Active) {
        EditLine(line);
        return;
    }
    if (WordCommand(line)) return;
    // Every test is made, in this order; several may fire on one line.
    if (Contains(line, "go") && (Game.ForceMode || GamePly != 2)) {
        Game.ForceMode = false;
        Game.Waiting = false;
        EngineMove();
    }
    if (Contains(line, "new")) StartNewGame();
    if (Contains(line, "level ")) ApplyLevel(line);
    if (Contains(line, "list")) ListMoves();
    if (Contains(line, "sd ")) {
        if (auto depth = ParseInteger<int32_t>(FirstNumber(line))) Game.Clock.SetFixedDepth(*depth);
    }
    if (Contains(line, "st ")) {
        if (auto seconds = ParseInteger<int32_t>(FirstNumber(line)))
            Game.Clock.SetFixedTime(*seconds);
    }
    if (Contains(line, "stest")) SpeedTest();
    if (Contains(line, "stop")) Game.Waiting = true;
    if (Contains(line, "undo")) UndoLastMove();
    if (Contains(line, "quit")) Game.QuitRequested = true;
    if (Contains(line, "force")) Game.ForceMode = true;
    if (Contains(line, "edit")) {
        EnterEditMode();
        return;  // not a move
    }

    // Every line of four characters or more, commands included, is tried as a move.
    if (line.size() >= 4 && OpponentMove(line) && !Game.Waiting && !Game.ForceMode &&
        !Game.Analysing)
        EngineMove();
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
    // The next level-mode allocation charges this run, as if it were the last search.
    const int64_t start = MonotonicMillis();
    TMoveList moves;
    for (int i = 0; i < SpeedTestRuns; ++i) GenerateMoves(moves);
    const int64_t elapsed = MonotonicMillis() - start;
    Game.Clock.LastSearchMs = std::max<int64_t>(elapsed, 0);
    const int64_t seconds = elapsed / 1000;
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
