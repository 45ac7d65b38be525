// xboard_listener.h: the search's reports as xboard lines.
#pragma once

#include <string>

#include "search/listener.h"

// Thinking and final lines as "depth score centiseconds nodes pv"; the game cycle sends the
// move and "resign" from the search's result.
TSearchListener* XboardListener();

// "stat01: centiseconds nodes depth movesleft movestotal move", the answer to ".".
void SendStatus(const TSearchStatus& status);

// A line as xboard shows it: each move's squares and a blank, then how the line ended
// ("[rep] ", "[hash] ", "[hash]" or nothing).
std::string XboardLineText(const TPvLine& line);
