// notation.h: coordinate move text (e2e4) in both directions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "position/movegen.h"

extern const char* const SquareNames[128];

std::string MoveToText(const TMove& move);  // four characters, never a promotion letter

// The legal move named by coordinate text read from its start: two squares, and for a
// promotion a letter n, b or r (anything else, or none, makes a queen); what follows is not
// read. Nothing when the text names no legal move. Needs room on the stacks for one ply.
std::optional<TMoveEntry> FindLegalMove(std::string_view text);

inline bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-'; }
