// Array: the library's growable array that grows in fixed steps.
#ifndef WCET_COMMON_ARRAY_H
#define WCET_COMMON_ARRAY_H

#include "sizepool.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <type_traits>

/// A growable array. Indexing past the capacity grows the storage to the
/// next multiple of `step` that holds the index; writing at `size` appends.
/// Once the array holds a hundred steps, it grows to at least twice its
/// capacity (still a multiple of `step`), so that appending to a long array
/// does not copy it all again every `step` elements. An array of plain
/// values (pointers, numbers) and its storage take their memory from the
/// size pools (`SizePool`): the reader makes one for every instance.
template <class T> class Array {
public:
    Array(int initialCapacity, int growthStep)
        : data(allocate(initialCapacity))
        , capacity(initialCapacity)
        , step(growthStep)
    {
    }
    /// An array of plain values whose storage comes from `region`, which
    /// frees it with the rest when it drops its memory whole: an array made
    /// there (`new (region) Array(..., region)`) is left to the region, never
    /// deleted.
    Array(int initialCapacity, int growthStep, SizePool::Region& region)
        : region_(&region)
        , data(allocate(initialCapacity))
        , capacity(initialCapacity)
        , step(growthStep)
    {
        static_assert(PLAIN, "a region holds plain values only");
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { release(data, capacity); }

    static void* operator new(std::size_t size) { return SizePool::allocate(size); }
    static void* operator new(std::size_t size, SizePool::Region& region)
    {
        return region.allocateKept(size);
    }
    static void operator delete(void* memory, std::size_t size) noexcept { SizePool::release(memory, size); }
    // Used only when the constructor throws.
    static void operator delete(void* memory, SizePool::Region& region) noexcept
    {
        region.releaseKept(memory, sizeof(Array));
    }

    /// Element `i` (≥ 0), growing the storage and `size` as needed.
    T& operator[](int i)
    {
        if (i >= capacity) {
            int grown = step * (i / step + 1);
            if (capacity >= 100 * step && capacity <= INT_MAX / 2)
                grown = std::max(grown, step * (2 * capacity / step));
            T* storage = allocate(grown);
            std::copy(data, data + capacity, storage);
            release(data, capacity);
            data = storage;
            capacity = grown;
        }
        if (i >= size)
            size = i + 1;
        return data[i];
    }

private:
    SizePool::Region* region_ = nullptr; // where the storage comes from, or null for the pools

public:
    T* data;
    int capacity;
    int step;
    int size = 0;

private:
    static const bool PLAIN = std::is_trivial<T>::value;

    // Storage for `count` elements, each value-initialised.
    T* allocate(int count)
    {
        if (!PLAIN)
            return new T[count]();
        const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
        T* storage = static_cast<T*>(region_ ? region_->allocateKept(bytes) : SizePool::allocate(bytes));
        std::fill(storage, storage + count, T());
        return storage;
    }

    void release(T* storage, int count)
    {
        const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
        if (!PLAIN)
            delete[] storage;
        else if (region_)
            region_->releaseKept(storage, bytes);
        else
            SizePool::release(storage, bytes);
    }
};

#endif
