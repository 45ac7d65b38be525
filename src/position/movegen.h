// movegen.h: lists the moves of the side to move, with their ordering scores.
#pragma once

#include <cstdint>

// Move kinds: compared for equality, never as bits.
constexpr uint8_t MoveNormal = 1;
constexpr uint8_t MoveDoublePush = 2;
constexpr uint8_t MoveCapture = 4;
constexpr uint8_t MovePromotion = 8;
constexpr uint8_t MoveCapturePromotion = 16;
constexpr uint8_t MoveEnPassant = 24;
constexpr uint8_t MoveCastle = 32;

struct TMove {
    uint8_t From;  // NoSquare marks a move text that matched nothing
    uint8_t To;
    uint8_t
        Promotion;  // promotion kind for the two promotion kinds; the generators write 0 otherwise
    uint8_t Kind;   // one of the Move* kinds
};

struct TMoveEntry : TMove {
    int32_t Score;  // ordering score
};
static_assert(sizeof(TMoveEntry) == 8);

constexpr int MaxMoves = 250;

// Overwritten by every generator call; a generator never writes past the last slot (moves
// beyond it would be dropped, which no position with 16 pieces a side comes near).
extern TMoveEntry MoveList[MaxMoves];
extern int MoveCount;
extern bool KingCaptured;               // the last generator call listed a king capture
extern int32_t HistoryTable[128][128];  // quiet-move ordering, trained by the search

constexpr int32_t PieceValue[7] = {0, 100, 320, 330, 500, 925, 20000};

void GenerateMoves();     // all pseudo-legal moves; sets KingCaptured
void GenerateCaptures();  // captures and queen promotions; sets KingCaptured
void ClearHistory();
