// Prefaulting a block's whole pages with madvise, on a thread started for it.
#include "pagesahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

PagesAhead::PagesAhead(void* begin, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Only the whole pages inside the block: its ends share pages with other memory.
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    if (end > first)
        thread_ = std::thread(
            [first, end] { madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE); });
#else
    (void)begin;
    (void)bytes;
#endif
}

PagesAhead::~PagesAhead()
{
    if (thread_.joinable())
        thread_.join();
}
