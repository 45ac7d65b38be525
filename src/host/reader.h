// reader.h: the input thread and the one inbox of lines it fills for the main thread, in
// either protocol. What a line does when it comes during a search is host/commands' table.
#pragma once

#include <string>
#include <string_view>

// Opens the log and starts the input thread on standard input. In xboard mode every line goes
// into the inbox, which the main thread takes in order; a line is logged and echoed when
// the main thread takes it, unless the reader already acted on it during a search (below).
// After a first line "uci" the reader holds back until the main thread calls SwitchToUci.
// In xboard mode "quit" and the end of input end the program within a second: when the
// main loop has not ended (or gone back to waiting) by then, the reader ends it. In UCI mode
// (`uci`, or after SwitchToUci) each line is logged as it comes and never echoed.
void StartReader(bool uci = false);

// Main thread: waits for the next line of the inbox and echoes and logs it if that has not
// been done yet. False once the input has ended (or failed) and the inbox is empty.
bool WaitForLine(std::string& line);

// Main thread: the main loop is over; the program ends without the reader's help, and in
// UCI mode the lines still read go nowhere.
void EndMainLoop();

// Whether a line waits in the inbox, or the input has ended.
bool LinesWaiting();

// Whether a line that passes `test` waits in the inbox.
bool InboxHolds(bool (*test)(std::string_view line));

// Start-up, main thread: when the first line read passes `test`, waits until a line follows
// it or the input ends.
void AwaitLineBehindFirst(bool (*test)(std::string_view line));

// UCI mode from now on (after a first "uci" line, which the main thread has taken).
void SwitchToUci();

// UCI, main thread: the next line, waited for. A "go" begins a search: a "stop", "quit" or
// "ponderhit" already read belongs to it (the hit counts from now), and an "isready" right
// behind it is answered at once, as during the search. While it runs, the input thread
// answers "isready" itself, and "stop", "quit" and "ponderhit" act on it at once; a "quit"
// drops every line before it, as the program ends.
std::string TakeUciLine();
void EndUciSearch();  // the search is over: its move goes out next
// UCI, main thread: waits until the search is stopped ("stop", "quit", the end of input), or
// with `orHit` until "ponderhit" has come. At once without the input thread (fuzzing).
void AwaitUciStop(bool orHit = false);

// xboard, main thread, around a search. Lines read during it that end it act at once: "?"
// stops it and its move is sent; "new", "force", "result", "undo", "remove", "edit",
// "setboard", "quit" and the end of input stop it and its move is dropped. Lines already
// in the inbox when it begins count as read during it. The lines still wait in the inbox,
// in order, so that they take effect after the search. In analysis every line ends the
// search without a move, except "." (while no line waits), which asks for its status.
void BeginSearchWatch(bool analysis = false);
bool EndSearchWatch();     // true when the move is to be sent
bool SearchMoveDropped();  // during the search: a line has asked to drop its move
