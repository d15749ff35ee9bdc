#pragma once
// Pages made ready before a large buffer is written whole.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace kovu3 {

// Makes the pages of `size` bytes at `data`, about to be written whole, ready in one call
// rather than with a fault each on first touch: a year of one-minute readings touches some
// two thousand pages, and a fault costs microseconds on a busy virtual machine. Only a hint:
// where the system does not take it, the pages come as they are touched.
inline void PrefaultForWriting(void* data, size_t size) {
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > first)
        (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace kovu3
