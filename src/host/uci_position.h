// uci_position.h: UCI's moves and "position" command, shared by UCI mode and the line checker.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "position/movegen.h"

// The legal move that `text` names in UCI's spelling ("e2e4", "e7e8n"): a fifth letter must
// name the promotion piece; four letters take a queen. Nothing for anything else, and when
// the position stacks have no room for another ply.
std::optional<TMoveEntry> FindUciMove(std::string_view text);

// "position startpos|fen FEN [moves M...]" (the command's words). A bad FEN or a missing
// startpos/fen sets the initial position; the moves are played until the first one that is
// not legal. Returns what went wrong, each fault a message for the GUI; empty when nothing did.
std::vector<std::string> SetUciPosition(const std::vector<std::string>& words);
