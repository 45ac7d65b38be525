#include "host/platform.h"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

void IgnoreInterruptSignal() { std::signal(SIGINT, SIG_IGN); }

void IgnoreBrokenPipeSignal() {
#ifndef _WIN32
    // Writes to a closed pipe then fail with EPIPE, which the sender ignores.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

int ReadStdinByte() {
    // One system call per chunk, not per byte. Only the reader thread calls this, and it
    // asks for a byte only while assembling a line, so bytes read ahead sit here unlogged
    // and unechoed until the previous line has been dispatched, exactly as unread input.
    static unsigned char buffer[1 << 16];
    static size_t next = 0, filled = 0;
    if (next == filled) {
#ifdef _WIN32
        const int n = _read(0, buffer, sizeof buffer);
#else
        ssize_t n;
        do {
            n = read(0, buffer, sizeof buffer);
        } while (n < 0 && errno == EINTR);
#endif
        if (n <= 0) return -1;
        next = 0;
        filled = static_cast<size_t>(n);
    }
    return buffer[next++];
}

void PrepareStandardStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}
