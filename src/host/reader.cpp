#include "host/reader.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/channel.h"
#include "host/platform.h"

namespace {

struct Handoff {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::string CurrentLine;  // written by the reader, taken by the main thread
    bool LineReady = false;   // a line waits for the main thread
    bool InputEnded = false;  // no line will follow
    LineSink Sink = nullptr;  // set: every line goes there at once, nothing waits
};

// Never destroyed: after "quit" the reader stays parked in the hand-off while the process
// exits, so its state must outlive the static destructors.
Handoff& Shared() {
    static Handoff* handoff = new Handoff;
    return *handoff;
}

void ReaderBody() {
    Handoff& h = Shared();
    std::string line;
    for (;;) {
        line.clear();
        int c;
        while ((c = ReadStdinByte()) >= 0 && c != '\n') line.push_back(static_cast<char>(c));
        LineSink sink;
        {
            std::lock_guard<std::mutex> lock(h.Mutex);
            sink = h.Sink;
        }
        if (sink) {
            // UCI: a partial last line is dropped, as below.
            if (c >= 0) LogReceived(line);
            sink(c >= 0 ? &line : nullptr);
            if (c < 0) return;
            continue;
        }
        if (c < 0) {
            // End of input (the GUI closed the pipe or died): a partial line is dropped.
            std::lock_guard<std::mutex> lock(h.Mutex);
            h.InputEnded = true;
            h.Changed.notify_all();
            return;
        }
        LogReceived(line);
        SendLine(line, false);

        std::unique_lock<std::mutex> lock(h.Mutex);
        h.CurrentLine.swap(line);
        h.LineReady = true;
        h.Changed.notify_all();
        h.Changed.wait(lock, [&] { return !h.LineReady; });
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
    std::unique_lock<std::mutex> lock(h.Mutex);
    h.Changed.wait(lock, [&] { return h.LineReady || h.InputEnded; });
    if (!h.LineReady) return false;
    line.swap(h.CurrentLine);
    return true;
}

void LineHandled() {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    h.LineReady = false;
    h.Changed.notify_all();
}

void SendLinesTo(LineSink sink) {
    Handoff& h = Shared();
    std::lock_guard<std::mutex> lock(h.Mutex);
    h.Sink = sink;
    h.LineReady = false;  // the line from WaitForLine is taken: the reader reads on
    h.Changed.notify_all();
}
