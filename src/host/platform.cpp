#include "host/platform.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

int64_t MonotonicMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void IgnoreInterruptSignal() { std::signal(SIGINT, SIG_IGN); }

void IgnoreBrokenPipeSignal() {
#ifndef _WIN32
    // Writes to a closed pipe then fail with EPIPE, which the sender ignores.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

int ReadStdinByte() {
    unsigned char c;
#ifdef _WIN32
    const int n = _read(0, &c, 1);
#else
    ssize_t n;
    do {
        n = read(0, &c, 1);
    } while (n < 0 && errno == EINTR);
#endif
    return n == 1 ? c : -1;
}

void PrepareStandardStreams() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
}
