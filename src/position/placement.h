// placement.h: the only ways a piece changes on a position block (put, remove, move,
// promote), each keeping every view in step: the 0x88 board, the piece list, the square
// sets, OnBoard, and the counter and piece-unit cells. The keys are left to the caller:
// make toggles each piece's terms, a set-up computes them from scratch (RefreshKeys).
// Make runs through these for every move: they stay inline and branch only on the kind.
#pragma once

#include <cstdint>

#include "position/bitboard.h"
#include "position/board.h"

// The square set a piece of this kind is kept in beside Occupied: Pawns, or KindSets for
// knights to queens; none for a king.
inline uint64_t* SetOfKind(PositionBlock& block, int colour, int kind) {
    if (kind == Pawn) return &block.Pawns[colour];
    return kind >= Knight && kind <= Queen ? &block.KindSets[kind - Knight] : nullptr;
}

// Sets piece `number` (not on the board yet) as a `kind` on the empty `square`.
inline void PutPiece(PositionBlock& block, int number, int kind, int square) {
    const int colour = number > 0 ? White : Black;
    block.Board[square] = static_cast<int8_t>(number);
    PieceEntry& e = block.PieceList[number + 16];
    e.Kind = static_cast<int8_t>(kind);
    e.Square = static_cast<int8_t>(square);
    if (kind != King) {
        ++block.Board[CountCell[colour][kind]];
        block.Board[UnitsCell[colour]] += static_cast<int8_t>(KindUnits[kind]);
    }
    const Bitboard bit = SquareBit(square);
    block.Occupied[colour] |= bit;
    if (uint64_t* set = SetOfKind(block, colour, kind)) *set |= bit;
    block.OnBoard[colour] |= OnBoardBit(number);
}

// Takes the piece on `square` off the board (a capture). Its entry keeps its kind, at
// NoSquare: the pawn key still reads a captured king's kind there.
inline void RemovePiece(PositionBlock& block, int square) {
    const int number = block.Board[square];
    PieceEntry& e = block.PieceList[number + 16];
    const int colour = e.Colour;
    if (e.Kind != King) {
        --block.Board[CountCell[colour][e.Kind]];
        block.Board[UnitsCell[colour]] -= static_cast<int8_t>(KindUnits[e.Kind]);
    }
    const Bitboard kept = ~SquareBit(square);
    block.Occupied[colour] &= kept;
    if (uint64_t* set = SetOfKind(block, colour, e.Kind)) *set &= kept;
    block.OnBoard[colour] &= ~OnBoardBit(number);
    e.Square = NoSquare;
    block.Board[square] = 0;
}

// Moves the piece on `from` to the empty square `to`.
inline void MovePiece(PositionBlock& block, int from, int to) {
    const int number = block.Board[from];
    block.Board[to] = static_cast<int8_t>(number);
    block.Board[from] = 0;
    PieceEntry& e = block.PieceList[number + 16];
    e.Square = static_cast<int8_t>(to);
    const Bitboard change = SquareBit(from) | SquareBit(to);
    const int colour = number > 0 ? White : Black;
    block.Occupied[colour] ^= change;
    if (uint64_t* set = SetOfKind(block, colour, e.Kind)) *set ^= change;
}

// The pawn on `square` becomes a `kind` (knight to queen), keeping its number.
inline void PromotePiece(PositionBlock& block, int square, int kind) {
    const int number = block.Board[square];
    PieceEntry& e = block.PieceList[number + 16];
    const int colour = number > 0 ? White : Black;
    --block.Board[CountCell[colour][Pawn]];
    ++block.Board[CountCell[colour][kind]];
    block.Board[UnitsCell[colour]] += static_cast<int8_t>(KindUnits[kind]);
    e.Kind = static_cast<int8_t>(kind);
    const Bitboard bit = SquareBit(square);
    block.Pawns[colour] &= ~bit;
    block.KindSets[kind - Knight] |= bit;
}
