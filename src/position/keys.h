// keys.h: the 32-bit position keys and the key table kept in rand.dat.
#pragma once

#include <cstdint>

#include "position/board.h"

constexpr int KeyTableSize = 1536;  // [square 0..127][colour 0..1][kind 1..6]
extern int32_t KeyTable[KeyTableSize];

inline int32_t& KeyElement(int square, int colour, int kind) {
    return KeyTable[square * 12 + colour * 6 + (kind - 1)];
}

// Reads rand.dat from the working directory, or makes it from the random generator and
// writes it. A short or unreadable file counts as missing. Returns false when the table
// had to be made but could not be written (the engine plays on with the table in memory).
bool LoadKeyTable(const char* fileName = "rand.dat");

// Fills the table from the random generator as a missing file would, without any file.
void MakeKeyTable();

// The keys from scratch. The position keeps both up to date (Pos.HashKey, Pos.PawnKey);
// these are for setting them and for checking them.
int32_t ComputeHashKey();
int32_t ComputePawnKey();
// Sets Pos.HashKey and Pos.PawnKey from scratch, after a position was built by hand.
void RefreshKeys();

// Off-board squares of the key table that carry the extra terms.
constexpr int KingSideKeySquare = 9;
constexpr int QueenSideKeySquare = 10;
constexpr int FewPiecesKeySquare = 8;

// The castling terms of the hash key: they follow the flags alone, not the rooks.
inline int32_t CastlingKey() {
    int32_t key = 0;
    if (Pos.Board[WhiteKingMoved] == 0) {
        if (Pos.Board[WhiteRookH1Moved] == 0) key ^= KeyElement(KingSideKeySquare, White, King);
        if (Pos.Board[WhiteRookA1Moved] == 0) key ^= KeyElement(QueenSideKeySquare, White, King);
    }
    if (Pos.Board[BlackKingMoved] == 0) {
        if (Pos.Board[BlackRookH8Moved] == 0) key ^= KeyElement(KingSideKeySquare, Black, King);
        if (Pos.Board[BlackRookA8Moved] == 0) key ^= KeyElement(QueenSideKeySquare, Black, King);
    }
    return key;
}

// The pawn key's terms for the material conditions the pawn evaluation depends on.
inline int32_t PawnMaterialKey() {
    constexpr int32_t WhiteFewPiecesKey = 0xBADC0DE;
    constexpr int32_t BlackFewPiecesKey = 0xA1EB1DA;
    constexpr int32_t NoPiecesKey = 0xDEADBEE;
    int32_t key = 0;
    if (PieceUnits(White) < EndingUnits)
        key ^= WhiteFewPiecesKey ^ KeyElement(FewPiecesKeySquare, White, King);
    if (PieceUnits(Black) < EndingUnits)
        key ^= BlackFewPiecesKey ^ KeyElement(FewPiecesKeySquare, Black, King);
    if (NoPiecesLeft()) key ^= NoPiecesKey;
    return key;
}

// A piece's term in the pawn key: pawns on the board (a promoted pawn keeps its number but
// no longer counts) and the kings by number, wherever they are.
inline int32_t PawnKeyTerm(int number, int square, int colour, int kind) {
    if (number == KingNumber || number == -KingNumber) return KeyElement(square, colour, King);
    if (kind == Pawn && square != NoSquare) return KeyElement(square, colour, Pawn);
    return 0;
}
