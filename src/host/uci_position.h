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

// What went wrong with a "position": each fault a message for the GUI; none when nothing did.
// A position refused (a bad FEN, neither startpos nor fen) is not the GUI's at all.
struct TUciPositionFaults {
    std::vector<std::string> Messages;
    bool Refused = false;
};

// "position startpos|fen FEN [moves M...]" (the command's words). A refused position leaves
// the initial one; the moves are played until the first one that is not legal.
TUciPositionFaults SetUciPosition(const std::vector<std::string>& words);
