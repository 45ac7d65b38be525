// dispatch.h: the command dispatcher: case-sensitive keywords, then the move attempt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Runs every command whose keyword occurs in the line, in fixed order, then tries the line
// as the opponent's move. Unknown commands and non-moves are ignored without reply. In edit
// mode ("edit" to ".") a line only edits the board.
void DispatchLine(std::string_view line);

// "protover N" with N >= 2: the GUI reads feature lines, and the engine sends its list.
bool AnnouncesFeatures(std::string_view line);

// The number token of a command or configuration line: the first run of digits and minus
// signs that starts the text or follows a blank or "="; empty when there is none.
std::string FirstNumber(std::string_view text);

void ListMoves();                             // " List of generated moves: " and the moves
void SpeedTest();                             // 10,000,000 generator calls, timed
std::string FormatMinutesSeconds(int32_t s);  // 75 -> "01:15"
void UndoLastMove();                          // takes back the last ply, either side's
