// Placeholders until the move generator, keys and notation land.
#include "position/attacks.h"
#include "position/fen.h"
#include "position/keys.h"
#include "position/makemove.h"
#include "position/notation.h"

TMoveEntry MoveList[MaxMoves];
int MoveCount = 0;
bool KingCaptured = false;
int32_t HistoryTable[128][128];
int32_t KeyTable[KeyTableSize];
const char* const SquareNames[128] = {};

void GenerateMoves() { MoveCount = 0; }
void GenerateCaptures() { MoveCount = 0; }
void ClearHistory() {}
bool SquareAttacked(int, int, bool) { return false; }
bool RecognisedDraw() { return false; }
void MakeMove(const TMoveEntry&) {}
void UnmakeMove() {}
void MakeNullMove() {}
int CountLegalMoves() { return 0; }
bool LoadKeyTable(const char*) { return true; }
void MakeKeyTable() {}
int32_t ComputeHashKey() { return 0; }
int32_t ComputePawnKey() { return 0; }
std::string MoveToText(const TMoveEntry&) { return "a1a1"; }
void TextToMove(std::string_view, TMoveEntry& out) { out.From = NoSquare; }
bool SetPositionFromFen(std::string_view, std::string*) { return false; }
std::string PositionToFen() { return ""; }
