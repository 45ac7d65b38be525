#include "host/game.h"

#include <climits>
#include <cstdint>
#include <optional>

#include "book/book.h"
#include "eval/eval.h"
#include "host/channel.h"
#include "host/engine.h"
#include "host/play.h"
#include "host/reader.h"
#include "host/xboard_listener.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/keys.h"
#include "position/legal.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"

TGame Game;

namespace {

constexpr int32_t BookMovesUntil = 5;  // searched engine moves after which the books rest

void AnnounceNoMove() {
    if (!SideToMoveInCheck())
        SendLineAsIs("1/2-1/2 {Stalemate}");
    else if (Pos.SideToMove == White)
        SendLineAsIs("0-1 {Black mates}");
    else
        SendLineAsIs("1-0 {White mates}");
}

}  // namespace

void KeepRoomForSearch() {
    if (GamePly > MaxGamePly - SearchPlyReserve) ShiftHistory(GamePly - KeptPlies);
}

std::optional<TMoveEntry> GameBookMove() {
    if (Game.SearchedMoveCount > BookMovesUntil) return std::nullopt;
    return ChooseBookMove();
}

bool ResignRuleFires(const TSearchResult& result) {
    const TGameSettings& rule = Game.Settings;
    if (result.Score < rule.RESIGN_VALUE && result.FirstScore < rule.RESIGN_BOARD_VAL) {
        if (Game.ResignCount < INT32_MAX) ++Game.ResignCount;
        return Game.ResignCount >= rule.RESIGN_DURATION;
    }
    Game.ResignCount = 0;
    return false;
}

void EngineMove() {
    KeepRoomForSearch();
    // Mated or stalemated: any move would be illegal.
    const TMoveList legal = LegalMoves();
    if (legal.Count == 0) {
        AnnounceNoMove();
        return;
    }
    SetSideWeights(Game.Personality, Pos.SideToMove);
    Game.Clock.Allocate({GameMoveNumber(), Game.EngineClockMs});
    Game.EngineClockMs.reset();
    TMoveEntry move{};
    if (const auto bookMove = GameBookMove()) {
        // The book hands over a legal move; one guard all the same, as an illegal move would
        // forfeit the game.
        move = *GuardMove(legal, *bookMove);
    } else {
        if (Game.SearchedMoveCount < INT32_MAX) ++Game.SearchedMoveCount;
        BeginSearchWatch();
        TSearchRequest request = GameRequest(Game.Clock.Plan, XboardListener());
        const TSearchOutcome outcome = RunSearch(request, false);
        Game.Clock.LastSearchMs = outcome.ElapsedMs;
        // The final line of a search stopped on time may be followed by "resign"; the move
        // is still played.
        if (outcome.Result->StoppedOnTime && ResignRuleFires(*outcome.Result) &&
            !SearchMoveDropped() && !Game.Analysing)
            SendLine("resign", true);
        // "new", "force", "undo" and the like ended the search: they take effect next, and
        // a move now would belong to the game they leave.
        if (!EndSearchWatch()) return;
        move = outcome.Move;
    }
    Search->RememberPlayedMove(move);  // the next search tries it first, as its own best move
    MakeMove(move);
    SendMove(move);
    AfterGameMove();
}

void AnalysePosition(int32_t maxDepth) {
    if (LinesWaiting() || !HasLegalMove()) return;  // mated or stalemated: nothing to search
    KeepRoomForSearch();
    SetSideWeights(Game.Personality, Pos.SideToMove);
    TSearchLimits limits;
    limits.Infinite = true;
    limits.Depth = maxDepth;
    TSearchRequest request =
        GameRequest(PlanSearch(limits, XboardRules, Game.Clock.OverheadMs), XboardListener());
    BeginSearchWatch(true);
    const TSearchResult& result = *RunSearch(request, true).Result;
    if (result.StoppedOnTime) ResignRuleFires(result);  // counts, never resigns
    EndSearchWatch();
    Game.Clock.LastSearchMs = 0;  // analysis is on no one's clock
}

bool OpponentMove(std::string_view line) {
    KeepRoomForSearch();
    // Only a legal move: one that left the mover's king attacked would let the engine
    // capture a king.
    const std::optional<TMoveEntry> move = FindLegalMove(line);
    if (!move) return false;
    MakeMove(*move);
    AfterGameMove();
    return true;
}

void AfterGameMove() {
    AnnounceGameEnd();
    RecordKey();
}

void AnnounceGameEnd() {
    // Four earlier occurrences (entry 0, the game's start, is not looked at).
    const int32_t key = Pos.HashKey;
    int occurrences = 0;
    for (int p = 1; p < GamePly; ++p)
        if (KeyHistory[p] == key) ++occurrences;
    if (occurrences > 3) SendLine("1/2-1/2{threefold repetition}", true);

    if (Pos.HalfmoveClock > 100) SendLine("1/2-1/2{fifty moves rule}", true);

    const int8_t* b = Pos.Board;
    if (b[WhitePawnCount] + b[BlackPawnCount] != 0) return;
    constexpr const char* Insufficient = "1/2-1/2{insufficient material}";
    if (PieceUnits(White) == NoPieceUnits) {
        if (PieceUnits(Black) < TwoMinorsUnits) SendLine(Insufficient, true);
        if (PieceUnits(Black) == TwoMinorsUnits && b[BlackKnightCount] == 2)
            SendLine(Insufficient, true);
    }
    if (PieceUnits(Black) == NoPieceUnits) {
        if (PieceUnits(White) < TwoMinorsUnits) SendLine(Insufficient, true);
        if (PieceUnits(White) == TwoMinorsUnits && b[WhiteKnightCount] == 2)
            SendLine(Insufficient, true);
    }
}
