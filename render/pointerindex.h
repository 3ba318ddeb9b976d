// PointerIndex: a number per pointer, looked up without chasing a node per entry.
#ifndef WCET_RENDER_POINTERINDEX_H
#define WCET_RENDER_POINTERINDEX_H

#include <cstddef>
#include <cstdint>
#include <vector>

/// Maps pointers to non-negative numbers in one open-addressed table. The
/// layout asks for the column of an instance several times per drawn
/// element; a node-based map spent most of that time in cache misses.
template <typename T> class PointerIndex {
public:
    /// Sets the number of a non-null `key` unless it has one; returns whether it was added.
    bool insert(const T* key, int value)
    {
        if (!roomy(count_ + 1, slots_.size()))
            rehash(slots_.empty() ? 16 : slots_.size() * 2);
        Slot& slot = find(key);
        if (slot.key)
            return false;
        slot = { key, value };
        ++count_;
        return true;
    }
    /// The number of `key`, or -1 for null and pointers without one.
    int value(const T* key) const
    {
        if (!key || slots_.empty())
            return -1;
        const Slot& slot = const_cast<PointerIndex*>(this)->find(key);
        return slot.key ? slot.value : -1;
    }
    /// Whether `key` has a number.
    bool contains(const T* key) const { return value(key) >= 0; }

private:
    struct Slot {
        const T* key = nullptr;
        int value = -1;
    };

    /// Whether `size` slots hold `count` entries: at most three quarters
    /// full, where the probes stay short.
    static bool roomy(size_t count, size_t size) { return count * 4 <= size * 3; }

    Slot& find(const T* key)
    {
        // Instances are allocated apart: the address bits above the alignment mixed by a multiply.
        const size_t mask = slots_.size() - 1;
        size_t at = size_t((uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        while (slots_[at].key && slots_[at].key != key)
            at = (at + 1) & mask;
        return slots_[at];
    }
    void rehash(size_t size)
    {
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.key)
                find(slot.key) = slot;
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

#endif
