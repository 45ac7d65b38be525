// clock.h: the one clock of the engine, for elapsed time only.
#pragma once

#include <chrono>
#include <cstdint>

// Milliseconds of a monotonic clock: differences are elapsed time; the value means nothing.
inline int64_t MonotonicMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
