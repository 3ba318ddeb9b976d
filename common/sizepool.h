// SizePool: memory for the many small objects of a trace model, in size classes.
#ifndef WCET_COMMON_SIZEPOOL_H
#define WCET_COMMON_SIZEPOOL_H

#include <cstddef>

/// Process-wide pools of small memory slots, one pool per size class (8, 16,
/// 24, ... 512 bytes). A class whose objects come and go by the million (the
/// trace objects) takes its memory here through its own `operator new` and
/// `operator delete`: a slot is handed out from a 64 KiB block in a few
/// instructions and given back the same way, without the general allocator's
/// bookkeeping or its eight bytes of header per object, and a block goes
/// back to its arena of 32 blocks as soon as its last slot is freed (one empty
/// block per size class is kept for reuse), the arena to the system when all
/// its blocks are back. Larger requests, and every request when
/// the build runs under AddressSanitizer (so that it still sees each leak and
/// each use after free), go to the global allocator. Safe to use from
/// several threads: a short spin lock guards the pools.
namespace SizePool {

/// Lets the pools, once they have mapped a few arenas, start one helper
/// thread that keeps the next two arenas mapped with their pages already
/// zeroed by the system, so that a long reading does not wait for the system
/// to zero every page it touches (up to 4 MiB held ahead). The thread lives
/// as long as the process: for a program that owns its process, never for a
/// module a host loads and may unload. Does nothing under AddressSanitizer.
void prepareArenasAhead();

/// The largest request a slot serves; larger ones go to the global allocator.
const std::size_t LARGEST_SLOT_BYTES = 512;

/// Memory for `size` bytes, aligned as any object of that size needs: on 16
/// bytes when `size` is a multiple of 16, else on 8 at least. Throws
/// `std::bad_alloc` when the system has no memory left, as `new` does.
void* allocate(std::size_t size);

/// Gives back memory obtained from `allocate` (or from a `Region`, which
/// then reuses it) with the same `size`. Null is ignored.
void release(void* memory, std::size_t size) noexcept;

/// The bytes of a whole block, what `allocateBlock` hands out.
const std::size_t WHOLE_BLOCK_BYTES = 64 * 1024 - 128;

/// A whole block of `WHOLE_BLOCK_BYTES` bytes, aligned on 16, from the same
/// arenas as the slots: for containers that carve many small nodes of their
/// own, whose storage then lies in the same large pages. Under
/// AddressSanitizer it comes from the global allocator. Throws
/// `std::bad_alloc` when the system has no memory left.
void* allocateBlock();

/// Gives back memory obtained from `allocateBlock`. Null is ignored.
void releaseBlock(void* memory) noexcept;

/// Slots of every size carved one after the other from whole blocks, for an
/// owner that makes objects by the million and drops them all at once (the
/// reader, its trace objects): taking a slot costs a few instructions and no
/// lock, objects made one after the other lie side by side, and
/// `releaseAll` gives every block back without looking at the slots. A slot
/// freed before (through `SizePool::release`, as `delete` does) is reused by
/// the region. Used from one thread at a time. Under AddressSanitizer every
/// slot comes from the global allocator and must be freed on its own.
class Region {
public:
    Region() = default;
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    ~Region() { releaseAll(); }

    /// Memory for `size` bytes, aligned on 8, for objects that need no more
    /// (no padding between objects of different sizes); larger requests
    /// than a slot serves go to the global allocator.
    /// Throws `std::bad_alloc` when the system has no memory left.
    void* allocate(std::size_t size);
    /// Whether `releaseAll` frees `memory`, which `SizePool::allocate` or a
    /// region handed out for an object of at most `LARGEST_SLOT_BYTES`.
    bool holds(const void* memory) const;
    /// Gives back every block: the slots in them die, freed or not; and
    /// frees what `allocateKept` handed out and was not given back.
    void releaseAll() noexcept;

    /// Memory for `size` bytes of any size, aligned on 8, that `releaseAll`
    /// frees with the slots: a slot when it fits one (outside a sanitizer
    /// build), else the global allocator's, kept on a list of the region.
    /// For an owner that drops its memory whole without looking at it.
    /// Throws `std::bad_alloc` when the system has no memory left.
    void* allocateKept(std::size_t size);
    /// Gives back early memory that `allocateKept` handed out with `size`.
    void releaseKept(void* memory, std::size_t size) noexcept;

private:
    friend void release(void* memory, std::size_t size) noexcept;
    // Takes back a slot of this region for reuse.
    void reuse(void* memory, std::size_t size) noexcept;

    void* blocks_ = nullptr; // the newest block's head; each links to the one before
    char* fresh_ = nullptr; // slots never handed out start here ...
    char* end_ = nullptr; // ... and end here
    void* freed_[LARGEST_SLOT_BYTES / 8] = {}; // slots given back, by size class
    void* kept_ = nullptr; // the newest memory kept from the global allocator
};

} // namespace SizePool

#endif
