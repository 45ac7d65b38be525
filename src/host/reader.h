// reader.h: the protocol reader thread and its one-line-at-a-time hand-off to the main thread.
#pragma once

#include <string>

// Opens the log and starts the reader on standard input. Each line read is logged, echoed
// and then held until the main thread has finished with it: the reader reads no further
// byte meanwhile, so lines are handled one at a time, in order, never during a search.
void StartReader();

// Main thread: waits for the next line. False when standard input has ended (or failed).
bool WaitForLine(std::string& line);

// Main thread: the line from WaitForLine has been dispatched; the reader may read on.
void LineHandled();
