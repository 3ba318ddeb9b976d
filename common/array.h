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
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { release(data, capacity); }

    static void* operator new(std::size_t size) { return SizePool::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { SizePool::release(memory, size); }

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

    T* data;
    int capacity;
    int step;
    int size = 0;

private:
    static const bool PLAIN = std::is_trivial<T>::value;

    // Storage for `count` elements, each value-initialised.
    static T* allocate(int count)
    {
        if (!PLAIN)
            return new T[count]();
        T* storage = static_cast<T*>(SizePool::allocate(sizeof(T) * static_cast<std::size_t>(count)));
        std::fill(storage, storage + count, T());
        return storage;
    }

    static void release(T* storage, int count)
    {
        if (!PLAIN)
            delete[] storage;
        else
            SizePool::release(storage, sizeof(T) * static_cast<std::size_t>(count));
    }
};

#endif
