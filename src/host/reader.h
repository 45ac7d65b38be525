// reader.h: the protocol reader thread and its one-line-at-a-time hand-off to the main thread.
#pragma once

#include <string>

// UCI: receives each line on the reader thread as soon as it is read (logged, not echoed),
// and nullptr once the input has ended. It must not block for long.
using LineSink = void (*)(std::string* line);

// Opens the log and starts the reader on standard input. Each line read is logged, echoed
// and then held until the main thread has finished with it: the reader reads no further
// byte meanwhile, so lines are handled one at a time, in order, never during a search.
void StartReader(LineSink sink = nullptr);

// Main thread: waits for the next line. False when standard input has ended (or failed).
bool WaitForLine(std::string& line);

// Main thread: the line from WaitForLine has been dispatched; the reader may read on.
void LineHandled();

// From now on every line goes to the sink instead of the hand-off (UCI after a first "uci"
// line); also releases the line the main thread holds.
void SendLinesTo(LineSink sink);
