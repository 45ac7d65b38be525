#include "host/game.h"

#include <cstdint>

#include "book/book.h"
#include "eval/eval.h"
#include "host/channel.h"
#include "host/engine.h"
#include "position/attacks.h"
#include "position/board.h"
#include "position/keys.h"
#include "position/makemove.h"
#include "position/notation.h"
#include "search/search.h"

namespace {

// The stacks hold MaxGamePly plies of game and search together. Before a game move, a game
// that leaves less than SearchPlyReserve plies for the search drops its oldest plies, down
// to KeptPlies: repetitions further back than that no longer matter.
constexpr int SearchPlyReserve = 200;
constexpr int KeptPlies = 400;

void KeepRoomForSearch() {
    if (GamePly > MaxGamePly - SearchPlyReserve) ShiftHistory(GamePly - KeptPlies);
}

bool IsPromotion(const TMove& move) {
    return move.Kind == MovePromotion || move.Kind == MoveCapturePromotion;
}

bool SideToMoveInCheck() {
    return SquareAttacked(Pos.SideToMove ^ 1, PieceSquare(SideSign()), false);
}

// Only reached when the search left no legal move in RootBest while one exists.
TMoveEntry FirstLegalMove() {
    GenerateMoves();
    TMoveEntry moves[MaxMoves];
    const int count = MoveCount;
    for (int i = 0; i < count; ++i) moves[i] = MoveList[i];
    for (int i = 0; i < count; ++i)
        if (IsLegalMove(moves[i])) return moves[i];
    return moves[0];
}

void AnnounceNoMove() {
    if (!SideToMoveInCheck())
        SendResultLine("1/2-1/2 {Stalemate}");
    else if (Pos.SideToMove == White)
        SendResultLine("0-1 {Black mates}");
    else
        SendResultLine("1-0 {White mates}");
}

}  // namespace

bool IsLegalGameMove(const TMoveEntry& move) {
    GenerateMoves();
    bool generated = false;
    for (int i = 0; i < MoveCount && !generated; ++i) {
        const TMoveEntry& m = MoveList[i];
        generated = m.From == move.From && m.To == move.To && m.Kind == move.Kind &&
                    (!IsPromotion(m) || (move.Promotion >= Knight && move.Promotion <= Queen));
    }
    return generated && IsLegalMove(move);
}

void EngineMove() {
    KeepRoomForSearch();
    // Mated or stalemated: any move would be illegal, and RootBest may be a stale one.
    if (CountLegalMoves() == 0) {
        AnnounceNoMove();
        return;
    }
    SetSideWeights(Personality);
    AllocateTime();
    if (!ChooseBookMove()) {
        if (SearchedMoveCount < INT32_MAX) ++SearchedMoveCount;
        Think(DepthLimit > 0 ? DepthLimit : 1);
    }
    if (!IsLegalGameMove(RootBest)) RootBest = FirstLegalMove();
    MakeMove(RootBest);
    SendMove(RootBest);
    AfterGameMove(RootBest);
}

bool OpponentMove(std::string_view line) {
    TMoveEntry move{};
    TextToMove(line, move);
    if (move.From == NoSquare) return false;
    if (IsPromotion(move)) {
        move.Promotion = Queen;
        if (line.size() > 4) {
            switch (line[4]) {
                case 'b':
                    move.Promotion = Bishop;
                    break;
                case 'n':
                    move.Promotion = Knight;
                    break;
                case 'r':
                    move.Promotion = Rook;
                    break;
                default:
                    break;
            }
        }
    }
    KeepRoomForSearch();
    // A move that leaves the mover's king attacked would let the engine capture a king.
    if (!IsLegalMove(move)) return false;
    MakeMove(move);
    AfterGameMove(move);
    return true;
}

void AfterGameMove(const TMoveEntry&) {
    AnnounceGameEnd();
    KeyHistory[GamePly] = ComputeHashKey();
}

void AnnounceGameEnd() {
    // Four earlier occurrences (entry 0, the game's start, is not looked at).
    const int32_t key = ComputeHashKey();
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
