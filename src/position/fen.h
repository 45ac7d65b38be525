// fen.h: sets up the position from FEN text, with a fixed piece numbering.
#pragma once

#include <string>
#include <string_view>

constexpr const char* InitialFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// On success the position is set, GamePly is 0, PositionHistory[0] holds it and GameStartPly
// comes from the move number (a move number of 0 reads as 1).
// On failure the position is untouched and `error` (if given) says why.
bool SetPositionFromFen(std::string_view fen, std::string* error = nullptr);

std::string PositionToFen();
