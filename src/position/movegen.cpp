#include "position/movegen.h"

#include <cstring>

#include "position/attacks.h"
#include "position/board.h"

TMoveEntry MoveList[MaxMoves];
int MoveCount = 0;
bool KingCaptured = false;
int32_t HistoryTable[128][128];

namespace {

// Captures sort above every promotion, promotions above quiet moves (history scores).
constexpr int32_t CaptureBase = 10'000'000;
constexpr int32_t PromotionScore = 1'200'000;

// White pawns on 96..103 and Black pawns on 16..23 promote with their next step.
constexpr int WhiteSeventhRank = 96;
constexpr int BlackSeventhRankEnd = 24;
constexpr int WhiteSecondRankEnd = 24;
constexpr int BlackSecondRankStart = 96;

// Every helper drops a move rather than write past the last slot; no position reachable
// in play comes near the limit, but a set-up position must not corrupt memory.
inline TMoveEntry* NextSlot() { return MoveCount < MaxMoves ? &MoveList[MoveCount++] : nullptr; }

inline void AddQuietMove(int from, int to, uint8_t kind) {
    TMoveEntry* m = NextSlot();
    if (!m) return;
    m->From = static_cast<uint8_t>(from);
    m->To = static_cast<uint8_t>(to);
    m->Promotion = 0;
    m->Kind = kind;
    m->Score = HistoryTable[from][to];
}

inline void AddCapture(int from, int to) {
    const int victim = PieceKindAt(to);
    if (victim == King) KingCaptured = true;
    TMoveEntry* m = NextSlot();
    if (!m) return;
    m->From = static_cast<uint8_t>(from);
    m->To = static_cast<uint8_t>(to);
    m->Promotion = 0;
    m->Kind = MoveCapture;
    m->Score = CaptureBase + PieceValue[victim] - PieceKindAt(from);
}

inline void AddPromotion(int from, int to, int promotion, uint8_t kind) {
    if (PieceKindAt(to) == King) KingCaptured = true;
    TMoveEntry* m = NextSlot();
    if (!m) return;
    m->From = static_cast<uint8_t>(from);
    m->To = static_cast<uint8_t>(to);
    m->Promotion = static_cast<uint8_t>(promotion);
    m->Kind = kind;
    m->Score = PromotionScore;
}

inline void AddPromotions(int from, int to, uint8_t kind) {
    AddPromotion(from, to, Queen, kind);
    AddPromotion(from, to, Knight, kind);
    AddPromotion(from, to, Rook, kind);
    AddPromotion(from, to, Bishop, kind);
}

// An occupied square holds an enemy of `colour` when its piece number has the other sign
// (White's numbers are positive); no look-up in the piece list.
inline bool HoldsEnemy(int colour, int square) {
    return colour == White ? Pos.Board[square] < 0 : Pos.Board[square] > 0;
}

void AddLeaperMoves(int square, const int (&steps)[8]) {
    const int colour = PieceColourAt(square);
    for (int step : steps) {
        const int to = square + step;
        if (to & OffBoard) continue;
        if (Pos.Board[to] == 0)
            AddQuietMove(square, to, MoveNormal);
        else if (HoldsEnemy(colour, to))
            AddCapture(square, to);
    }
}

void AddLeaperCaptures(int square, const int (&steps)[8]) {
    const int colour = PieceColourAt(square);
    for (int step : steps) {
        const int to = square + step;
        if (to & OffBoard) continue;
        if (Pos.Board[to] != 0 && HoldsEnemy(colour, to)) AddCapture(square, to);
    }
}

void AddSliderMoves(int square, int direction) {
    const int colour = PieceColourAt(square);
    for (int to = square + direction; !(to & OffBoard); to += direction) {
        if (Pos.Board[to] == 0) {
            AddQuietMove(square, to, MoveNormal);
            continue;
        }
        if (HoldsEnemy(colour, to)) AddCapture(square, to);
        break;
    }
}

void AddSliderCaptures(int square, int direction) {
    const int colour = PieceColourAt(square);
    for (int to = square + direction; !(to & OffBoard); to += direction) {
        if (Pos.Board[to] == 0) continue;
        if (HoldsEnemy(colour, to)) AddCapture(square, to);
        break;
    }
}

// The king's target square is left to the legality test; b1/b8 may be attacked.
// The attack tests are the dearest conditions and come last.
void AddWhiteCastling() {
    if (IsEmpty(SqF1) && IsEmpty(SqG1) && Pos.Board[WhiteRookH1Moved] == 0 &&
        PieceAt(White, Rook, SqH1) && !SquareAttacked(Black, SqE1, true) &&
        !SquareAttacked(Black, SqF1, true))
        AddQuietMove(SqE1, SqG1, MoveCastle);
    if (IsEmpty(SqD1) && IsEmpty(SqC1) && IsEmpty(SqB1) && Pos.Board[WhiteRookA1Moved] == 0 &&
        PieceAt(White, Rook, SqA1) && !SquareAttacked(Black, SqE1, true) &&
        !SquareAttacked(Black, SqD1, true))
        AddQuietMove(SqE1, SqC1, MoveCastle);
}

void AddBlackCastling() {
    if (IsEmpty(SqF8) && IsEmpty(SqG8) && Pos.Board[BlackRookH8Moved] == 0 &&
        PieceAt(Black, Rook, SqH8) && !SquareAttacked(White, SqE8, true) &&
        !SquareAttacked(White, SqF8, true))
        AddQuietMove(SqE8, SqG8, MoveCastle);
    if (IsEmpty(SqD8) && IsEmpty(SqC8) && IsEmpty(SqB8) && Pos.Board[BlackRookA8Moved] == 0 &&
        PieceAt(Black, Rook, SqA8) && !SquareAttacked(White, SqE8, true) &&
        !SquareAttacked(White, SqD8, true))
        AddQuietMove(SqE8, SqC8, MoveCastle);
}

// Pawn targets are tested by the sign of the piece number on them.
inline bool HoldsBlack(int square) { return !(square & OffBoard) && Pos.Board[square] < 0; }
inline bool HoldsWhite(int square) { return !(square & OffBoard) && Pos.Board[square] > 0; }

void AddWhitePawnMoves(int s) {
    if (s >= WhiteSeventhRank) {
        if (IsEmpty(s + 16)) AddPromotions(s, s + 16, MovePromotion);
        if (HoldsBlack(s + 17)) AddPromotions(s, s + 17, MoveCapturePromotion);
        if (HoldsBlack(s + 15)) AddPromotions(s, s + 15, MoveCapturePromotion);
        return;
    }
    if (Pos.Board[s + 16] == 0) {
        AddQuietMove(s, s + 16, MoveNormal);
        if (s < WhiteSecondRankEnd && Pos.Board[s + 32] == 0)
            AddQuietMove(s, s + 32, MoveDoublePush);
    }
    if (HoldsBlack(s + 17)) AddCapture(s, s + 17);
    if (HoldsBlack(s + 15)) AddCapture(s, s + 15);
}

void AddBlackPawnMoves(int s) {
    if (s < BlackSeventhRankEnd) {
        if (IsEmpty(s - 16)) AddPromotions(s, s - 16, MovePromotion);
        if (HoldsWhite(s - 15)) AddPromotions(s, s - 15, MoveCapturePromotion);
        if (HoldsWhite(s - 17)) AddPromotions(s, s - 17, MoveCapturePromotion);
        return;
    }
    if (Pos.Board[s - 16] == 0) {
        AddQuietMove(s, s - 16, MoveNormal);
        if (s >= BlackSecondRankStart && Pos.Board[s - 32] == 0)
            AddQuietMove(s, s - 32, MoveDoublePush);
    }
    if (HoldsWhite(s - 15)) AddCapture(s, s - 15);
    if (HoldsWhite(s - 17)) AddCapture(s, s - 17);
}

void AddWhitePawnCaptures(int s) {
    if (s >= WhiteSeventhRank) {
        if (IsEmpty(s + 16)) AddPromotion(s, s + 16, Queen, MovePromotion);
        if (HoldsBlack(s + 17)) AddPromotion(s, s + 17, Queen, MoveCapturePromotion);
        if (HoldsBlack(s + 15)) AddPromotion(s, s + 15, Queen, MoveCapturePromotion);
        return;
    }
    if (HoldsBlack(s + 17)) AddCapture(s, s + 17);
    if (HoldsBlack(s + 15)) AddCapture(s, s + 15);
}

void AddBlackPawnCaptures(int s) {
    if (s < BlackSeventhRankEnd) {
        if (IsEmpty(s - 16)) AddPromotion(s, s - 16, Queen, MovePromotion);
        if (HoldsWhite(s - 15)) AddPromotion(s, s - 15, Queen, MoveCapturePromotion);
        if (HoldsWhite(s - 17)) AddPromotion(s, s - 17, Queen, MoveCapturePromotion);
        return;
    }
    if (HoldsWhite(s - 15)) AddCapture(s, s - 15);
    if (HoldsWhite(s - 17)) AddCapture(s, s - 17);
}

void AddPieceMoves(int square, int kind) {
    switch (kind) {
        case Knight:
            AddLeaperMoves(square, KnightOffsets);
            return;
        case King:
            AddLeaperMoves(square, KingOffsets);
            return;
        default:
            break;
    }
    if (kind == Rook || kind == Queen)
        for (int d : RookDirections) AddSliderMoves(square, d);
    if (kind == Bishop || kind == Queen)
        for (int d : BishopDirections) AddSliderMoves(square, d);
}

void AddPieceCaptures(int square, int kind) {
    switch (kind) {
        case Knight:
            AddLeaperCaptures(square, KnightOffsets);
            return;
        case King:
            AddLeaperCaptures(square, KingOffsets);
            return;
        default:
            break;
    }
    if (kind == Rook || kind == Queen)
        for (int d : RookDirections) AddSliderCaptures(square, d);
    if (kind == Bishop || kind == Queen)
        for (int d : BishopDirections) AddSliderCaptures(square, d);
}

}  // namespace

void GenerateMoves() {
    KingCaptured = false;
    MoveCount = 0;
    const int ep = Pos.EpSquare;
    if (Pos.SideToMove == White) {
        if (WhiteKingSquare() == SqE1 && Pos.Board[WhiteKingMoved] == 0) AddWhiteCastling();
        if (ep != NoSquare) {
            if (PieceAt(White, Pawn, ep - 17)) AddQuietMove(ep - 17, ep, MoveEnPassant);
            if (PieceAt(White, Pawn, ep - 15)) AddQuietMove(ep - 15, ep, MoveEnPassant);
        }
        for (int n = 1; n <= 16; ++n) {
            const PieceEntry& p = Piece(n);
            if (p.Square == NoSquare) continue;
            if (p.Kind == Pawn)
                AddWhitePawnMoves(p.Square);
            else
                AddPieceMoves(p.Square, p.Kind);
        }
    } else {
        if (BlackKingSquare() == SqE8 && Pos.Board[BlackKingMoved] == 0) AddBlackCastling();
        if (ep != NoSquare) {
            if (PieceAt(Black, Pawn, ep + 15)) AddQuietMove(ep + 15, ep, MoveEnPassant);
            if (PieceAt(Black, Pawn, ep + 17)) AddQuietMove(ep + 17, ep, MoveEnPassant);
        }
        for (int n = -16; n <= -1; ++n) {
            const PieceEntry& p = Piece(n);
            if (p.Square == NoSquare) continue;
            if (p.Kind == Pawn)
                AddBlackPawnMoves(p.Square);
            else
                AddPieceMoves(p.Square, p.Kind);
        }
    }
}

void GenerateCaptures() {
    KingCaptured = false;
    MoveCount = 0;
    if (Pos.SideToMove == White) {
        for (int n = 1; n <= 16; ++n) {
            const PieceEntry& p = Piece(n);
            if (p.Square == NoSquare) continue;
            if (p.Kind == Pawn)
                AddWhitePawnCaptures(p.Square);
            else
                AddPieceCaptures(p.Square, p.Kind);
        }
    } else {
        for (int n = -16; n <= -1; ++n) {
            const PieceEntry& p = Piece(n);
            if (p.Square == NoSquare) continue;
            if (p.Kind == Pawn)
                AddBlackPawnCaptures(p.Square);
            else
                AddPieceCaptures(p.Square, p.Kind);
        }
    }
}

void ClearHistory() { std::memset(HistoryTable, 0, sizeof HistoryTable); }
