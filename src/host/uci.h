// uci.h: UCI mode: the commands, the engine's options and the time budget of a move.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The line that chooses UCI mode when it comes first (blanks and a CR around it allowed).
bool IsUciLine(std::string_view line);

// UCI mode on standard input and output after start-up; `firstLine` is the line already
// read (the "uci" that chose the mode), if any. Returns when "quit" comes or input ends.
void RunUci(const std::optional<std::string>& firstLine);

// The reader's sink in UCI mode: answers "isready" during a search, lets "stop" and "quit"
// stop it, and queues every line for the main thread.
void ReceiveUciLine(std::string* line);

// Handles one command on the calling thread; a "go" searches before it returns. Without
// the reader (fuzzing), "go infinite" does not wait for "stop". False after "quit".
bool HandleUciLine(std::string_view line);

// The deepest iteration a "go" may ask for; fuzzing lowers it to stay fast.
extern int32_t UciDepthCap;

struct TUciClock {
    int64_t Time = -1;  // the engine's clock in ms; < 0: none given
    int64_t Increment = 0;
    int64_t MovesToGo = 0;  // 0: until the end of the game
    int64_t MoveTime = -1;  // ms for this move; < 0: none given
};
struct TUciBudget {
    int64_t SoftMillis = 0;  // no new iteration after this; 0: no limit
    int64_t HardMillis = 0;  // the search stops here; 0: no limit
};
// The time of one move, `overheadMs` kept back for the GUI and the pipes.
TUciBudget UciBudget(const TUciClock& clock, int64_t overheadMs);
