// ZeroedMemory: large zero-filled arrays straight from the system, in large pages.
#ifndef WCET_COMMON_ZEROEDMEMORY_H
#define WCET_COMMON_ZEROEDMEMORY_H

#include <cstddef>

/// Zero-filled memory for the arrays of tables that grow to millions of
/// entries (the reader's instances by id). An array of `LARGE_BYTES` or more
/// is mapped from the system on its own, aligned so that the system may back
/// it with large pages: it comes zeroed without a pass over it, touching it
/// costs a few page faults instead of one per 4 KiB page, and giving it back
/// unmaps it at once. Smaller arrays, and every array under AddressSanitizer
/// (so that it still sees each leak and each overrun), come from `calloc`.
namespace ZeroedMemory {

/// The size from which an array is mapped on its own.
const std::size_t LARGE_BYTES = 2 * 1024 * 1024;

/// `bytes` zero bytes, aligned on 16. Throws `std::bad_alloc` when the
/// system has no memory left, as `new` does.
void* allocate(std::size_t bytes);

/// Gives back memory obtained from `allocate` with the same `bytes`. Null is
/// ignored.
void release(void* memory, std::size_t bytes) noexcept;

/// `bytes` (a multiple of `LARGE_BYTES`) mapped from the system, zero, aligned
/// on `LARGE_BYTES` and offered to the system for large pages; null when the
/// system has no memory left. `munmap` gives it back. What `allocate` maps
/// and what the size pools map their arenas with.
void* mapLargePages(std::size_t bytes);

} // namespace ZeroedMemory

#endif
