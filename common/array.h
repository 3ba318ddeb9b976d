// Array: the library's growable array that grows in fixed steps.
#ifndef WCET_COMMON_ARRAY_H
#define WCET_COMMON_ARRAY_H

#include <algorithm>
#include <climits>

/// A growable array. Indexing past the capacity grows the storage to the
/// next multiple of `step` that holds the index; writing at `size` appends.
/// Once the array holds a hundred steps, it grows to at least twice its
/// capacity (still a multiple of `step`), so that appending to a long array
/// does not copy it all again every `step` elements.
template <class T> class Array {
public:
    Array(int initialCapacity, int growthStep)
        : data(new T[initialCapacity]())
        , capacity(initialCapacity)
        , step(growthStep)
    {
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { delete[] data; }

    /// Element `i` (≥ 0), growing the storage and `size` as needed.
    T& operator[](int i)
    {
        if (i >= capacity) {
            int grown = step * (i / step + 1);
            if (capacity >= 100 * step && capacity <= INT_MAX / 2)
                grown = std::max(grown, step * (2 * capacity / step));
            T* storage = new T[grown]();
            std::copy(data, data + capacity, storage);
            delete[] data;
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
};

#endif
