// reader.h: the protocol reader thread and the inbox of lines it fills for the main thread.
#pragma once

#include <string>
#include <string_view>

// UCI: receives each line on the reader thread as soon as it is read (logged, not echoed),
// and nullptr once the input has ended. It must not block for long.
using LineSink = void (*)(std::string* line);

// Opens the log and starts the reader on standard input. In xboard mode every line goes
// into the inbox, which the main thread takes in order; a line is logged and echoed when
// the main thread takes it, unless the reader already acted on it during a search (below).
// After a first line "uci" the reader holds back until the main thread calls SendLinesTo.
// In xboard mode "quit" and the end of input end the program within a second: when the
// main loop has not ended (or gone back to waiting) by then, the reader ends it.
void StartReader(LineSink sink = nullptr);

// Main thread: waits for the next line of the inbox and echoes and logs it if that has not
// been done yet. False once the input has ended (or failed) and the inbox is empty.
bool WaitForLine(std::string& line);

// Main thread: the xboard loop is over; the program ends without the reader's help.
void EndMainLoop();

// Whether a line waits in the inbox, or the input has ended.
bool LinesWaiting();

// Whether a line that passes `test` waits in the inbox.
bool InboxHolds(bool (*test)(std::string_view line));

// From now on every line goes to the sink instead of the inbox (UCI after a first "uci"
// line, which the main thread has taken).
void SendLinesTo(LineSink sink);

// xboard, main thread, around a search. Lines read during it that end it act at once: "?"
// stops it and its move is sent; "new", "force", "result", "undo", "remove", "edit",
// "setboard", "quit" and the end of input stop it and its move is dropped. Lines already
// in the inbox when it begins count as read during it. The lines still wait in the inbox,
// in order, so that they take effect after the search. In analysis every line ends the
// search without a move, except "." (while no line waits), which asks for its status.
void BeginSearchWatch(bool analysis = false);
bool EndSearchWatch();     // true when the move is to be sent
bool SearchMoveDropped();  // during the search: a line has asked to drop its move
