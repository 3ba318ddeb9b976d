// ZeroedMemory: large arrays mapped aligned on the large page size, small ones from calloc.
#include "zeroedmemory.h"

#include "sanitized.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

bool mappedOnItsOwn(std::size_t bytes) { return !WCET_SANITIZED && bytes >= ZeroedMemory::LARGE_BYTES; }

// The size mapped for an array of `bytes`: whole large pages.
std::size_t mappedBytes(std::size_t bytes)
{
    return (bytes + ZeroedMemory::LARGE_BYTES - 1) & ~(ZeroedMemory::LARGE_BYTES - 1);
}

} // namespace

void* ZeroedMemory::allocate(std::size_t bytes)
{
    if (!mappedOnItsOwn(bytes)) {
        void* memory = std::calloc(1, bytes);
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    void* memory = mapLargePages(mappedBytes(bytes));
    if (!memory)
        throw std::bad_alloc();
    return memory;
}

void* ZeroedMemory::mapLargePages(std::size_t bytes)
{
    // A large page more than needed, then the unaligned ends go back.
    void* mapped
        = mmap(nullptr, bytes + LARGE_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(mapped);
    char* base = reinterpret_cast<char*>(
        (reinterpret_cast<std::uintptr_t>(start) + LARGE_BYTES - 1) & ~(LARGE_BYTES - 1));
    if (base > start)
        munmap(start, static_cast<std::size_t>(base - start));
    munmap(base + bytes, static_cast<std::size_t>(start + LARGE_BYTES - base));
    madvise(base, bytes, MADV_HUGEPAGE);
    return base;
}

void ZeroedMemory::release(void* memory, std::size_t bytes) noexcept
{
    if (!memory)
        return;
    if (mappedOnItsOwn(bytes))
        munmap(memory, mappedBytes(bytes));
    else
        std::free(memory);
}
