// notation.h: coordinate move text (e2e4) in both directions.
#pragma once

#include <string>
#include <string_view>

#include "position/movegen.h"

extern const char* const SquareNames[128];

std::string MoveToText(const TMoveEntry& move);  // four characters, never a promotion letter

// Finds the generated move named by the first four characters; on failure only
// out.From is written (NoSquare). Leaves MoveList holding the moves of the position.
void TextToMove(std::string_view text, TMoveEntry& out);

inline bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }
