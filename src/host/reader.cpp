#include "host/reader.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>

#include "common/parse.h"
#include "host/channel.h"
#include "host/commands.h"
#include "host/platform.h"
#include "host/play.h"
#include "host/uci.h"

namespace {

struct TInboxLine {
    std::string Text;
    bool Echoed = false;  // acted on during a search: echoed and logged then
};

struct Handoff {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::deque<TInboxLine> Lines;  // filled by the reader, taken in order by the main thread
    bool InputEnded = false;       // no line will follow
    LineSink Sink = nullptr;       // set: every line goes there at once, nothing waits
    bool Searching = false;        // xboard: the main thread searches
    bool Analysing = false;        // xboard: ... in analysis, where every line ends the search
    bool DropMove = false;         // xboard: a line has ended the search without its move
    bool LoopRunning = false;      // xboard: the main loop has begun to take lines
    bool MainIdle = false;         // xboard: the main thread waits for a line
    bool LoopEnded = false;        // xboard: the main loop is over, the program ends
};

// After "quit" or the end of input the program ends within this time, whatever the main
// thread is doing (a speed test, a long burst of lines).
constexpr auto QuitGrace = std::chrono::seconds(1);

// Never destroyed: the reader may still read or wait while the process exits, so its state
// must outlive the static destructors.
Handoff& Shared() {
    static Handoff* handoff = new Handoff;
    return *handoff;
}

void Echo(const std::string& line) {
    LogReceived(line);
    if (XboardCommand(line, false).Echoed) SendLine(line, false);
}

// Under the lock, while the main thread searches: a line that ends the search does so now,
// and is echoed now, when it acts. A "quit" ends the program: the lines before it never run,
// and are echoed and logged before it, in the order they came.
// `line` comes after the first `earlier` lines of the inbox. True when those were dropped.
bool ActDuringSearch(Handoff& h, TInboxLine& line, size_t earlier) {
    TSearchAction action = XboardCommand(line.Text, h.Analysing).DuringSearch;
    if (action == TSearchAction::Status) action = TSearchAction::DropMove;  // a line waits
    if (action == TSearchAction::Queue) return false;
    const bool quit = action == TSearchAction::Quit;
    if (quit) {
        for (size_t i = 0; i < earlier; ++i)
            if (!h.Lines[i].Echoed) Echo(h.Lines[i].Text);
    }
    if (!line.Echoed) Echo(line.Text);
    line.Echoed = true;
    SearchSignals().Stop = true;
    if (action != TSearchAction::MoveNow) h.DropMove = true;
    if (quit) h.Lines.erase(h.Lines.begin(), h.Lines.begin() + static_cast<ptrdiff_t>(earlier));
    return quit;
}

// Under the lock, once "quit" or the end of input has been read: the main thread either
// ends or goes back to waiting with nothing left to take ("quit" in edit mode is no
// command) within QuitGrace, or the program ends here. True when the main loop has ended.
bool AwaitQuit(Handoff& h, std::unique_lock<std::mutex>& lock) {
    h.Changed.wait(lock, [&] { return h.LoopRunning; });  // start-up is not cut short
    const auto settled = [&] { return h.LoopEnded || (h.MainIdle && h.Lines.empty()); };
    if (!h.Changed.wait_for(lock, QuitGrace, settled)) ExitNow();
    return h.LoopEnded;
}

void ReaderBody() {
    Handoff& h = Shared();
    std::string line;
    for (bool first = true;; first = false) {
        line.clear();
        int c;
        while ((c = ReadStdinByte()) >= 0 && c != '\n') line.push_back(static_cast<char>(c));
        LineSink sink;
        {
            std::unique_lock<std::mutex> lock(h.Mutex);
            sink = h.Sink;
            if (!sink) {
                if (c < 0) {
                    // End of input (the GUI closed the pipe or died): a partial line is
                    // dropped; a search ends without its move, as after "quit".
                    h.InputEnded = true;
                    if (h.Searching) {
                        SearchSignals().Stop = true;
                        h.DropMove = true;
                    }
                    h.Changed.notify_all();
                    AwaitQuit(h, lock);
                    return;
                }
                // A first "uci" switches the mode: the lines after it belong to UCI's reader.
                const bool waitForMode = first && IsUciLine(line);
                const TSearchAction action = XboardCommand(line, h.Analysing).DuringSearch;
                const bool quit = action == TSearchAction::Quit;
                // "." in analysis asks for the status: the search answers it and goes on,
                // unless a line before it has already ended the search.
                if (h.Searching && action == TSearchAction::Status && !h.DropMove &&
                    h.Lines.empty()) {
                    Echo(line);
                    SearchSignals().StatusWanted = true;
                    continue;
                }
                TInboxLine entry{std::move(line)};
                if (h.Searching) ActDuringSearch(h, entry, h.Lines.size());
                h.Lines.push_back(std::move(entry));
                h.Changed.notify_all();
                if (waitForMode) h.Changed.wait(lock, [&] { return h.Sink != nullptr; });
                if (quit && AwaitQuit(h, lock)) return;
                continue;
            }
        }
        // UCI: a partial last line is dropped, as above.
        if (c >= 0) LogReceived(line);
        sink(c >= 0 ? &line : nullptr);
        if (c < 0) return;
    }
}

}  // namespace

void StartReader(LineSink sink) {
    Shared().Sink = sink;
    OpenLog();
    std::thread(ReaderBody).detach();
}

bool WaitForLine(std::string& line) {
    Handoff& h = Shared();
    TInboxLine entry;
    {
        std::unique_lock<std::mutex> lock(h.Mutex);
        h.LoopRunning = h.MainIdle = true;
        h.Changed.notify_all();
        h.Changed.wait(lock, [&] { return !h.Lines.empty() || h.InputEnded; });
        h.MainIdle = false;
        if (h.Lines.empty()) return false;
        entry = std::move(h.Lines.front());
        h.Lines.pop_front();
    }
    // No search runs now, so no echo of the reader's comes between.
    if (!entry.Echoed) Echo(entry.Text);
    line = std::move(entry.Text);
    return true;
}

bool LinesWaiting() {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    return !h.Lines.empty() || h.InputEnded;
}

bool InboxHolds(bool (*test)(std::string_view line)) {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    for (const TInboxLine& line : h.Lines)
        if (test(line.Text)) return true;
    return false;
}

void EndMainLoop() {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    h.LoopEnded = true;
    h.Changed.notify_all();
}

void SendLinesTo(LineSink sink) {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    h.Sink = sink;
    h.Changed.notify_all();
}

void BeginSearchWatch(bool analysis) {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    h.Searching = true;
    h.Analysing = analysis;
    h.DropMove = false;
    TSearchSignals& signals = SearchSignals();
    signals.Stop = false;
    signals.StatusWanted = false;
    if (h.InputEnded) {
        signals.Stop = true;
        h.DropMove = true;
    }
    for (size_t i = 0; i < h.Lines.size(); ++i)
        if (ActDuringSearch(h, h.Lines[i], i)) i = 0;  // the quit is first now
}

bool EndSearchWatch() {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    h.Searching = h.Analysing = false;
    return !h.DropMove;
}

bool SearchMoveDropped() {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    return h.Searching && h.DropMove;
}
