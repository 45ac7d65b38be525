// board.h: the one position (PositionBlock), its per-ply history stacks, piece numbering,
// and the small accessors every subsystem reads it through.
#pragma once

#include <cstdint>
#include <type_traits>

// 0x88 squares: 16 * rank + file; on the board when (square & 0x88) == 0.
constexpr int OffBoard = 0x88;
constexpr int NoSquare = 120;

// Piece kinds and colours.
constexpr int NoKind = 0;
constexpr int Pawn = 1;
constexpr int Knight = 2;
constexpr int Bishop = 3;
constexpr int Rook = 4;
constexpr int Queen = 5;
constexpr int King = 6;
constexpr int White = 1;
constexpr int Black = 0;

// Named squares that the rules refer to.
constexpr int SqA1 = 0, SqB1 = 1, SqC1 = 2, SqD1 = 3, SqE1 = 4, SqF1 = 5, SqG1 = 6, SqH1 = 7;
constexpr int SqA8 = 112, SqB8 = 113, SqC8 = 114, SqD8 = 115, SqE8 = 116, SqF8 = 117, SqG8 = 118,
              SqH8 = 119;

// Off-board cells of Board that hold the counters and castling flags.
constexpr int WhiteKingMoved = 8;
constexpr int BlackKingMoved = 9;
constexpr int WhiteRookH1Moved = 10;
constexpr int WhiteRookA1Moved = 11;
constexpr int BlackRookH8Moved = 12;
constexpr int BlackRookA8Moved = 13;
constexpr int WhitePawnCount = 14;
constexpr int BlackPawnCount = 15;
constexpr int WhiteKnightCount = 24;
constexpr int BlackKnightCount = 25;
constexpr int WhiteBishopCount = 26;
constexpr int BlackBishopCount = 27;
constexpr int WhiteRookCount = 28;
constexpr int BlackRookCount = 29;
constexpr int WhiteQueenCount = 30;
constexpr int BlackQueenCount = 31;
constexpr int WhitePieceUnits = 40;  // piece units minus 16: -16 = king and pawns only
constexpr int BlackPieceUnits = 41;

// The counter cells of each kind, [colour][kind]: kings have none (0: never written).
// clang-format off
constexpr int CountCell[2][7] = {
    {0, BlackPawnCount, BlackKnightCount, BlackBishopCount, BlackRookCount, BlackQueenCount, 0},
    {0, WhitePawnCount, WhiteKnightCount, WhiteBishopCount, WhiteRookCount, WhiteQueenCount, 0},
};
// clang-format on
constexpr int UnitsCell[2] = {BlackPieceUnits, WhitePieceUnits};
// Piece units of each kind (PieceUnits below): knight and bishop 1, rook 2, queen 3.
constexpr int KindUnits[7] = {0, 0, 1, 1, 2, 3, 0};

// Piece numbers, White's; Black's are their negatives. A set-up hands them out by kind
// (fen.cpp), bishops by the colour of their square; a promoted pawn keeps its pawn number.
constexpr int KingNumber = 1;
constexpr int QueenNumber = 2;
constexpr int ARookNumber = 3;  // the rooks that start in the a- and h-corners
constexpr int HRookNumber = 4;
constexpr int DarkBishopNumber = 5;
constexpr int LightBishopNumber = 6;
constexpr int FirstKnightNumber = 7;
constexpr int SecondKnightNumber = 8;
constexpr int FirstPawnNumber = 9;
constexpr int LastPawnNumber = 16;

// Step tables; their order fixes move listing and attack test order.
constexpr int KnightOffsets[8] = {18, -18, 33, -33, 31, -31, 14, -14};
constexpr int KingOffsets[8] = {16, -16, 1, -1, 17, -15, 15, -17};
constexpr int RookDirections[4] = {16, -16, 1, -1};
constexpr int BishopDirections[4] = {17, 15, -15, -17};

struct PieceEntry {
    int8_t Kind;
    int8_t Square;  // NoSquare while off the board
    int8_t Colour;  // 1 for numbers 1..16, 0 for -16..-1, -1 for entry 0
};

// Saved and restored as one block: no pointers, no containers.
struct PositionBlock {
    int8_t Board[128];
    PieceEntry PieceList[33];  // piece numbers -16..16
    int8_t SideToMove;
    int8_t EpSquare;
    int8_t HalfmoveClock;
    int8_t Spare[2];  // always zero: no padding, so blocks compare byte for byte
    // Kept up to date by every make, null move and ToggleSide; equal to ComputeHashKey()
    // and ComputePawnKey() (keys.h) in every position.
    int32_t HashKey;
    int32_t PawnKey;
    // The same pieces as square sets (bitboard.h), [Black] and [White]: every piece of the
    // colour, and its pawns. Kept with the board by the placement functions (placement.h).
    uint64_t Occupied[2];
    uint64_t Pawns[2];
    // Knights, bishops, rooks and queens of both colours, [kind - Knight]: the evaluation
    // takes each kind's pieces from here.
    uint64_t KindSets[4];
    // The pieces of each colour still on the board, bit i for the colour's i-th number
    // counted upwards (White 1..16, Black -16..-1): the move generators walk them in
    // numbering order without looking at the captured ones.
    uint32_t OnBoard[2];
};
static_assert(std::is_trivially_copyable_v<PositionBlock>);
static_assert(sizeof(PositionBlock) == 128 + 99 + 3 + 2 + 8 + 32 + 32 + 8);

// The side term of both keys: present when Black is to move.
constexpr int32_t BlackToMoveKey = 1234567890;

// The stacks hold plies 0..MaxGamePly.
constexpr int MaxGamePly = 800;

extern PositionBlock Pos;  // the current position
extern int GamePly;        // plies since the game's initial position
// Plies of the whole game before entry 0: from the set-up's move number and side to move,
// grown when the oldest plies are dropped. Clocks count their periods by it.
extern int GameStartPly;
inline int GameMoveNumber() { return 1 + (GameStartPly + GamePly) / 2; }
// Entry p < GamePly: the position after ply p, saved by the make of ply p + 1 and restored
// by its unmake. The current position is Pos: entry GamePly holds it only after a set-up.
extern PositionBlock PositionHistory[MaxGamePly + 1];
extern int32_t KeyHistory[MaxGamePly + 1];  // entry p: HashKey after ply p

inline PieceEntry& Piece(int number) { return Pos.PieceList[number + 16]; }
inline int PieceSquare(int number) { return Pos.PieceList[number + 16].Square; }
inline int PieceKindAt(int square) { return Pos.PieceList[Pos.Board[square] + 16].Kind; }
inline int PieceColourAt(int square) { return Pos.PieceList[Pos.Board[square] + 16].Colour; }

inline void ToggleSide() {
    Pos.SideToMove ^= 1;
    Pos.HashKey ^= BlackToMoveKey;
    Pos.PawnKey ^= BlackToMoveKey;
}
inline int SideSign() { return Pos.SideToMove == White ? 1 : -1; }
inline int WhiteKingSquare() { return PieceSquare(KingNumber); }
inline int BlackKingSquare() { return PieceSquare(-KingNumber); }

// Piece units of a side: the sum of KindUnits over its pieces (the cells WhitePieceUnits and
// BlackPieceUnits hold this minus 16). The evaluation, the draw rules and the search
// compare them against these levels.
constexpr int NoPieceUnits = 0;    // king and pawns only
constexpr int OneMinorUnits = 1;   // a lone knight or bishop
constexpr int TwoMinorsUnits = 2;  // two minors, or a rook
// A queen and a minor, or a rook and two minors: about here the evaluation turns from the
// middlegame to the ending.
constexpr int EndingUnits = 4;
inline int PieceUnits(int colour) {
    return Pos.Board[colour == White ? WhitePieceUnits : BlackPieceUnits] + 16;
}
inline bool NoPiecesLeft() {
    return PieceUnits(White) == NoPieceUnits && PieceUnits(Black) == NoPieceUnits;
}

void ResetPieceList();
// The position a new game starts from: the FEN reader on the initial position.
void SetInitialPosition();
// A block without pieces: every piece off the board, counters zero and the piece units at
// none, White to move, no en-passant square. Pieces go in with PutPiece (placement.h).
PositionBlock EmptyBlock();
// Sets a block's square sets (Occupied, Pawns, KindSets, OnBoard) from its piece list: the
// sanity check compares them with the ones the placement functions kept.
void ComputeSquareSets(PositionBlock& block);

// The bit of a piece number in OnBoard of its colour.
inline uint32_t OnBoardBit(int number) {
    return uint32_t{1} << (number > 0 ? number - 1 : number + 16);
}

// Stores the current key as the entry of GamePly in KeyHistory: the repetition tests find it
// there once later plies are made.
inline void RecordKey() { KeyHistory[GamePly] = Pos.HashKey; }
// Empties both stacks (a new game).
void ClearHistoryStacks();

// Drops the oldest `plies` entries of both stacks so that a long game keeps room for the
// search; GamePly falls by the same amount. Entry 0 becomes the oldest position kept.
void ShiftHistory(int plies);

// Debug cross-check of Board, PieceList, the off-board counters and flags, the side to
// move, the en-passant square and the halfmove clock (sanity.cpp).
bool PositionIsSane();
