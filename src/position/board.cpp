#include "position/board.h"

#include <cstring>

#include "position/bitboard.h"
#include "position/keys.h"

PositionBlock Pos;
int GamePly = 0;
PositionBlock PositionHistory[MaxGamePly + 1];
int32_t KeyHistory[MaxGamePly + 1];

void ResetPieceList() {
    for (int k = -16; k <= 16; ++k) {
        PieceEntry& e = Piece(k);
        e.Kind = NoKind;
        e.Square = NoSquare;
        e.Colour = k >= 0 ? White : Black;
    }
    Piece(0).Colour = -1;
}

void ClearBoard() {
    GamePly = 0;
    Pos.SideToMove = White;
    Pos.EpSquare = NoSquare;
    Pos.HalfmoveClock = 0;
    std::memset(Pos.Board, 0, sizeof Pos.Board);
    for (PieceEntry& e : Pos.PieceList) {
        e.Kind = NoKind;
        e.Square = NoSquare;
    }
    RefreshKeys();
    RefreshSquareSets();
}

void PutPiece(int kind, int square, int number) {
    Pos.Board[square] = static_cast<int8_t>(number);
    Piece(number).Square = static_cast<int8_t>(square);
    Piece(number).Kind = static_cast<int8_t>(kind);
}

void SetInitialPosition() {
    ClearBoard();

    // clang-format off
    struct Placement { int number, kind, square; };
    static constexpr Placement Pieces[] = {
        {1, King, SqE1},   {-1, King, SqE8},
        {2, Queen, SqD1},  {-2, Queen, SqD8},
        {3, Rook, SqA1},   {-3, Rook, SqA8},
        {4, Rook, SqH1},   {-4, Rook, SqH8},
        {5, Bishop, SqC1}, {-5, Bishop, SqF8},  // numbered by square colour: 5 dark, 6 light
        {6, Bishop, SqF1}, {-6, Bishop, SqC8},
        {7, Knight, SqB1}, {-7, Knight, SqB8},
        {8, Knight, SqG1}, {-8, Knight, SqG8},
    };
    // clang-format on
    for (const Placement& p : Pieces) PutPiece(p.kind, p.square, p.number);
    for (int file = 0; file < 8; ++file) {
        PutPiece(Pawn, 16 + file, 9 + file);
        PutPiece(Pawn, 96 + file, -(9 + file));
    }

    Pos.Board[WhitePawnCount] = Pos.Board[BlackPawnCount] = 8;
    Pos.Board[WhiteKnightCount] = Pos.Board[BlackKnightCount] = 2;
    Pos.Board[WhiteBishopCount] = Pos.Board[BlackBishopCount] = 2;
    Pos.Board[WhiteRookCount] = Pos.Board[BlackRookCount] = 2;
    Pos.Board[WhiteQueenCount] = Pos.Board[BlackQueenCount] = 1;
    Pos.Board[WhitePieceUnits] = Pos.Board[BlackPieceUnits] = -5;
    RefreshKeys();
    RefreshSquareSets();

    PositionHistory[0] = Pos;
}

void ComputeSquareSets(PositionBlock& block) {
    std::memset(block.Occupied, 0, sizeof block.Occupied);
    std::memset(block.Pawns, 0, sizeof block.Pawns);
    std::memset(block.KindSets, 0, sizeof block.KindSets);
    std::memset(block.OnBoard, 0, sizeof block.OnBoard);
    for (int n = -16; n <= 16; ++n) {
        const PieceEntry& e = block.PieceList[n + 16];
        if (n == 0 || e.Square == NoSquare) continue;
        const int colour = n > 0 ? White : Black;
        block.Occupied[colour] |= SquareBit(e.Square);
        if (e.Kind == Pawn) block.Pawns[colour] |= SquareBit(e.Square);
        if (e.Kind >= Knight && e.Kind <= Queen)
            block.KindSets[e.Kind - Knight] |= SquareBit(e.Square);
        block.OnBoard[colour] |= OnBoardBit(n);
    }
}

void RefreshSquareSets() { ComputeSquareSets(Pos); }

void ShiftHistory(int plies) {
    if (plies <= 0) return;
    if (plies > GamePly) plies = GamePly;
    const int kept = GamePly - plies + 1;
    std::memmove(PositionHistory, PositionHistory + plies, kept * sizeof(PositionBlock));
    std::memmove(KeyHistory, KeyHistory + plies, kept * sizeof(int32_t));
    GamePly -= plies;
}
