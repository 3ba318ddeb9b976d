// TDFKeyTable: the instance tables of the reader and the writer, keys and values in one array.
#ifndef WCET_TDF_TDFKEYTABLE_H
#define WCET_TDF_TDFKEYTABLE_H

#include "zeroedmemory.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

/// A hash table from `Key` (an integer or a pointer) to `Value` (a pointer
/// or a bool), open addressing over a power-of-two array at most half full.
/// A slot whose value is `Value()` is empty, so such a value is never held:
/// `insert` of it does nothing. A trace that makes and destroys hundreds of
/// thousands of instances costs the reader and the writer one array of slots
/// each instead of a node allocated for each, a look-up one probe in that
/// array, and growing a pass over the array alone. The array is zero bytes
/// when empty (`Key()` and `Value()` are), so that a large one comes zeroed
/// from the system in large pages (see `ZeroedMemory`).
template <class Key, class Value> class TDFKeyTable {
    static_assert(
        std::is_scalar<Key>::value && std::is_scalar<Value>::value, "an empty slot is all zero bytes");

public:
    TDFKeyTable() = default;
    ~TDFKeyTable() { ZeroedMemory::release(slots_, size_ * sizeof(Slot)); }
    TDFKeyTable(const TDFKeyTable&) = delete;
    TDFKeyTable& operator=(const TDFKeyTable&) = delete;

    /// The value held for `key`, `Value()` when there is none.
    Value value(Key key) const
    {
        if (size_ == 0)
            return Value();
        for (size_t slot = start(key);; slot = (slot + 1) & mask())
            if (slots_[slot].value == Value() || slots_[slot].key == key)
                return slots_[slot].value;
    }
    bool contains(Key key) const { return value(key) != Value(); }
    /// Holds `value` for `key` from now on, in place of any value before.
    void insert(Key key, Value value)
    {
        if (value == Value())
            return;
        if (2 * (count_ + 1) > size_)
            resize(size_ == 0 ? FIRST_SLOTS : 2 * size_);
        size_t slot = start(key);
        while (slots_[slot].value != Value() && slots_[slot].key != key)
            slot = (slot + 1) & mask();
        if (slots_[slot].value == Value())
            ++count_;
        slots_[slot] = { key, value };
    }
    bool empty() const { return count_ == 0; }
    /// Makes room for `count` keys in all, so that holding that many grows
    /// the array no more: a writer that knows how many instances a trace has
    /// moves none of them from a smaller array to a larger one.
    void reserve(size_t count)
    {
        size_t slotCount = size_ == 0 ? FIRST_SLOTS : size_;
        while (2 * count > slotCount)
            slotCount *= 2;
        if (slotCount != size_)
            resize(slotCount);
    }
    /// Forgets every entry and gives the array back.
    void clear()
    {
        ZeroedMemory::release(slots_, size_ * sizeof(Slot));
        slots_ = nullptr;
        size_ = 0;
        count_ = 0;
        shift_ = 64;
    }

private:
    struct Slot {
        Key key;
        Value value;
    };
    static constexpr size_t FIRST_SLOTS = 64;
    static constexpr unsigned GROUP_BITS = 4;
    static constexpr uint64_t GROUP_SLOTS = uint64_t(1) << GROUP_BITS;
    // Objects mostly lie at least this many bytes (as a power of two) apart;
    // closer ones share a start and take the slots after it.
    static constexpr unsigned POINTER_GRAIN_BITS = 6;

    size_t mask() const { return size_ - 1; }
    // Keys that follow one another (ids counted up, objects allocated one
    // after another) land in neighbouring slots, groups of GROUP_SLOTS;
    // Fibonacci hashing spreads the groups (the top bits of the group's
    // number times 2^64 / phi). So a trace that makes instance after
    // instance touches a few cache lines, not one per instance, while keys
    // that share their low bits still spread over the groups.
    size_t start(Key key) const
    {
        uint64_t bits;
        if constexpr (std::is_pointer<Key>::value)
            bits = uint64_t(reinterpret_cast<uintptr_t>(key)) >> POINTER_GRAIN_BITS;
        else
            bits = uint64_t(key);
        const uint64_t group = ((bits >> GROUP_BITS) * 0x9e3779b97f4a7c15ULL) >> (shift_ + GROUP_BITS);
        return size_t(group << GROUP_BITS) | size_t(bits & (GROUP_SLOTS - 1));
    }
    // Moves every entry into a new array of `slotCount` slots, a power of two.
    void resize(size_t slotCount)
    {
        Slot* const old
            = std::exchange(slots_, static_cast<Slot*>(ZeroedMemory::allocate(slotCount * sizeof(Slot))));
        const size_t oldSize = std::exchange(size_, slotCount);
        shift_ = 64;
        while ((size_t(1) << (64 - shift_)) < size_)
            --shift_;
        for (const Slot* entry = old; entry != old + oldSize; ++entry)
            if (entry->value != Value()) {
                size_t slot = start(entry->key);
                while (slots_[slot].value != Value())
                    slot = (slot + 1) & mask();
                slots_[slot] = *entry;
            }
        ZeroedMemory::release(old, oldSize * sizeof(Slot));
    }

    Slot* slots_ = nullptr;
    size_t size_ = 0; ///< slots in `slots_`, a power of two or 0
    size_t count_ = 0;
    unsigned shift_ = 64; ///< 64 less the bits of a slot's index
};

#endif
