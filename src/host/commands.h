// commands.h: what each protocol's commands do when they arrive while a search runs, and
// whether xboard's lines are echoed: one table per protocol, by a command's first word.
#pragma once

#include <cstdint>
#include <string_view>

enum class TSearchAction : uint8_t {
    Queue,      // waits in the inbox until the search is over
    AnswerNow,  // answered at once by the input thread, not queued (UCI's "isready")
    Stop,       // stops the search, whose move goes out; then queued (UCI's "stop")
    MoveNow,    // stops the search, whose move is sent; then queued (xboard's "?")
    DropMove,   // stops the search and drops its move; then queued
    Quit,       // stops the search and drops its move and every line queued before it
    PonderHit,  // the pondering search takes its timed plan now; then queued
    Status,     // the search reports where it is, and goes on (xboard's "." in analysis)
};

struct TCommandRule {
    TSearchAction DuringSearch;
    // xboard echoes the lines it takes. A "setboard" echoed would be read back by xboard as
    // a position to set up, in lower case: the pieces would all turn black.
    bool Echoed;
};

// A line of xboard mode, while the engine plays (`analysis` false) or analyses: in analysis
// every line ends the search without a move, as it may change the position, except ".".
TCommandRule XboardCommand(std::string_view line, bool analysis);

// A line of UCI mode; UCI lines are logged as they come and never echoed.
TCommandRule UciCommand(std::string_view line);
