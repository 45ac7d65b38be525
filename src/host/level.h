// level.h: xboard's "level MPS BASE INC" command, read by character position.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct TLevel {
    int32_t MovesPerPeriod;    // 0: one clock for the game, with an increment per move
    int32_t BaseSeconds;       // the clock, or the time of each period
    int32_t IncrementSeconds;  // read only when MovesPerPeriod is 0
};

// Nothing when a field cannot be read (not a number, longer than its field, missing) or a
// period has no move.
std::optional<TLevel> ReadLevel(std::string_view line);

// Reads the line and, when it is readable, sets the search's time control from it; an
// unreadable line changes nothing at all.
void ApplyLevel(std::string_view line);
