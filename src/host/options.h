// options.h: the engine's options, one table for both protocols: what UCI's "uci" and
// xboard's feature list offer, and what "setoption" and xboard's "option" set.
#pragma once

#include <cstdint>
#include <string_view>

// UCI: an "option name ..." line for each option UCI shows, in the table's order. The
// defaults shown are the values in force: tarnwick.ini's, or what the GUI has set since.
void SendUciOptions();

// "setoption name N [value V]": the name and the value may hold blanks; "<empty>" is the
// empty value. A value the option cannot take is refused with an "info string", and so is a
// name that is neither an option nor a tarnwick.ini key (ApplySetting): setoption takes
// every key by its name, though only the book names are listed.
void SetUciOption(std::string_view line);

// xboard: a "feature option=..." line for each option xboard's settings dialog shows.
void SendXboardOptions();

// "NAME=VALUE", the text after xboard's "option". A name xboard is not shown or a value the
// option cannot take is answered "Error (bad option): " and the text.
void SetXboardOption(std::string_view text);

// UCI's own options, which "go" reads; the other options set the game, the books, the
// table, the level and the evaluation, which keep them.
bool UciOwnBook();       // book moves in games on a clock
int32_t UciMultiPv();    // the lines a search shows
void ResetUciOptions();  // both at their defaults: a fresh engine (ResetEngineState)
