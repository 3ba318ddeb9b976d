// PoolAllocator: a standard allocator that takes its memory from the size pools.
#ifndef WCET_COMMON_POOLALLOCATOR_H
#define WCET_COMMON_POOLALLOCATOR_H

#include "sizepool.h"

#include <cstddef>

/// For standard containers whose many small pieces (hash nodes, short
/// vectors) are made by the million while a trace is read and all freed
/// together: they come from the size pools (`SizePool`), larger ones from the
/// global allocator, and every piece from it under AddressSanitizer, as the
/// pools do.
template <class T> struct PoolAllocator {
    using value_type = T;

    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept { }

    T* allocate(std::size_t count) { return static_cast<T*>(SizePool::allocate(count * sizeof(T))); }
    void deallocate(T* memory, std::size_t count) noexcept { SizePool::release(memory, count * sizeof(T)); }

    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const PoolAllocator<U>&) const noexcept { return false; }
};

#endif
