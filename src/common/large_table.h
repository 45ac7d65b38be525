// large_table.h: memory for the engine's big tables (transposition table, evaluation
// caches) on 2 MiB pages where the system offers them. The search probes these tables at
// random; on 4 KiB pages nearly every probe also misses the address cache (TLB).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__)
constexpr std::size_t LargeTableAlignment = std::size_t{1} << 21;  // one huge page
#else
constexpr std::size_t LargeTableAlignment = 64;
#endif

// A hint for memory not touched yet, aligned to LargeTableAlignment: nothing changes where
// the system declines it.
inline void AdviseLargePages([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
}

// Uninitialised memory for a large table; FreeLargeTable gives it back.
inline void* AllocateLargeTable(std::size_t bytes) {
#if defined(__linux__)
    const std::size_t rounded =
        (bytes + LargeTableAlignment - 1) / LargeTableAlignment * LargeTableAlignment;
    void* memory = std::aligned_alloc(LargeTableAlignment, rounded);
    if (!memory) throw std::bad_alloc();
    AdviseLargePages(memory, rounded);
    return memory;
#else
    return ::operator new(bytes);
#endif
}

inline void FreeLargeTable(void* memory) {
#if defined(__linux__)
    std::free(memory);
#else
    ::operator delete(memory);
#endif
}
