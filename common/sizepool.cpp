// SizePool: size classes of slots carved from aligned 64 KiB blocks, mapped 32 at a time.
#include "sizepool.h"

#include "sanitized.h"
#include "zeroedmemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace {

const std::size_t BLOCK_BYTES = 64 * 1024;
const std::size_t ARENA_BLOCKS = 32;
const std::size_t ARENA_BYTES = ARENA_BLOCKS * BLOCK_BYTES;
static_assert(ARENA_BYTES == ZeroedMemory::LARGE_BYTES, "an arena is mapped as one large page");
// Slot sizes are multiples of 8. A slot whose size is a multiple of 16 is
// aligned on 16 (the blocks and their first slot are), as any object of that
// size may need; an object of another size cannot need more than 8.
const std::size_t GRANULE = 8;
const std::size_t LARGEST = SizePool::LARGEST_SLOT_BYTES;
const std::size_t CLASSES = LARGEST / GRANULE;

struct Slot {
    Slot* next;
};

struct Arena;

// The head of every block, found from any slot by masking its address.
struct Block {
    Arena* arena;
    Block* next; // among the blocks of its class that have free slots
    Block* prev;
    Slot* free; // slots given back
    char* fresh; // slots never handed out yet start here ...
    char* end; // ... and end here
    std::size_t slot_size;
    std::size_t live; // slots handed out and not given back
    bool has_room; // linked among the blocks with free slots
    SizePool::Region* region; // the region a whole block is carved for, or null
};

const std::size_t FIRST_SLOT = (sizeof(Block) + 15) / 16 * 16;
static_assert(FIRST_SLOT + SizePool::WHOLE_BLOCK_BYTES <= BLOCK_BYTES, "a whole block fits behind its head");

char* mapArenaMemory();

// Arenas mapped and touched ahead by a helper thread. The system zeroes
// every page a process touches first, which costs a reader of a long trace
// as much time as parsing does; a process that has mapped a few arenas
// starts the helper, which keeps the next ones ready, their pages zeroed, so
// that the reading thread goes on meanwhile. The helper lives as long as the
// process, waiting while enough arenas are ready, so only a program that owns
// its process turns it on: a module that a host may unload must not leave a
// thread running in its code.
class ReadyArenas {
public:
    // Lets the helper start once enough arenas were asked for.
    static void allow()
    {
        ReadyArenas& ready = instance();
        std::lock_guard<std::mutex> lock(ready.mutex_);
        ready.allowed_ = true;
    }

    // A ready arena's memory, or null when none is; starts the helper when
    // it is allowed and enough arenas were asked for.
    static char* take()
    {
        ReadyArenas& ready = instance();
        std::lock_guard<std::mutex> lock(ready.mutex_);
        ++ready.asked_;
        if (ready.allowed_ && !ready.started_ && ready.asked_ >= ARENAS_BEFORE_HELPER) {
            ready.started_ = true;
            try {
                std::thread([&ready] { ready.run(); }).detach();
            } catch (const std::system_error&) {
                // No thread: every arena is mapped by the thread that needs it.
            }
        }
        if (ready.count_ == 0)
            return nullptr;
        char* base = ready.arenas_[--ready.count_];
        ready.wanted_.notify_one();
        return base;
    }

private:
    static const std::size_t KEPT = 2;
    static const std::size_t ARENAS_BEFORE_HELPER = 3;
    static const std::size_t PAGE_BYTES = 4096;

    // Never destroyed: the helper may still wait on it while the process ends.
    static ReadyArenas& instance()
    {
        static ReadyArenas* ready = new ReadyArenas;
        return *ready;
    }

    void run()
    {
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wanted_.wait(lock, [this] { return count_ < KEPT; });
            }
            char* base = mapArenaMemory();
            if (!base)
                return; // the system has no memory left: the readers map their own
            // One write per page has the system back and zero it (a whole
            // large page at the first write, when it grants them).
            for (std::size_t offset = 0; offset < ARENA_BYTES; offset += PAGE_BYTES)
                static_cast<volatile char*>(base)[offset] = 0;
            std::lock_guard<std::mutex> lock(mutex_);
            arenas_[count_++] = base;
        }
    }

    std::mutex mutex_;
    std::condition_variable wanted_;
    char* arenas_[KEPT] = {};
    std::size_t count_ = 0;
    std::size_t asked_ = 0;
    bool allowed_ = false;
    bool started_ = false;
};

// 32 blocks mapped from the system at once, aligned on their size (so that
// the system may back them with large pages), and unmapped when the last of
// them comes back. Its bookkeeping lives apart, so that no block is lost to
// it.
struct Arena {
    Arena* next; // among the arenas with blocks to hand out
    Arena* prev;
    char* base;
    Block* free; // blocks given back, linked through their `next`
    std::size_t fresh; // blocks never handed out start at this index
    std::size_t used;
    bool has_room;
};

// The blocks of one size class that have free slots, newest first.
struct SizeClass {
    Block* with_room = nullptr;
};

SizeClass classes[CLASSES];
Arena* arenas_with_room = nullptr;
std::atomic_flag busy = ATOMIC_FLAG_INIT;

class Lock {
public:
    Lock()
    {
        while (busy.test_and_set(std::memory_order_acquire)) { }
    }
    ~Lock() { busy.clear(std::memory_order_release); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

// Links `item` first in a list linked both ways, or unlinks it.
template <class T> void link(T*& list, T* item)
{
    item->prev = nullptr;
    item->next = list;
    if (list)
        list->prev = item;
    list = item;
}

template <class T> void unlink(T*& list, T* item)
{
    if (item->prev)
        item->prev->next = item->next;
    else
        list = item->next;
    if (item->next)
        item->next->prev = item->prev;
}

template <class T> void linkFirst(T*& list, T* item)
{
    link(list, item);
    item->has_room = true;
}

template <class T> void unlinkFrom(T*& list, T* item)
{
    unlink(list, item);
    item->has_room = false;
}

// The memory of an arena, aligned on its size (a large page's), or null when
// the system has none left.
char* mapArenaMemory() { return static_cast<char*>(ZeroedMemory::mapLargePages(ARENA_BYTES)); }

Arena* mapArena()
{
    Arena* arena = static_cast<Arena*>(std::malloc(sizeof(Arena)));
    if (!arena)
        return nullptr;
    char* base = ReadyArenas::take();
    if (!base)
        base = mapArenaMemory();
    if (!base) {
        std::free(arena);
        return nullptr;
    }
    arena->base = base;
    arena->free = nullptr;
    arena->fresh = 0;
    arena->used = 0;
    linkFirst(arenas_with_room, arena);
    return arena;
}

Block* newBlock(std::size_t slotSize)
{
    Arena* arena = arenas_with_room ? arenas_with_room : mapArena();
    if (!arena)
        return nullptr;
    Block* block = arena->free;
    if (block)
        arena->free = block->next;
    else
        block = reinterpret_cast<Block*>(arena->base + BLOCK_BYTES * arena->fresh++);
    if (++arena->used == ARENA_BLOCKS)
        unlinkFrom(arenas_with_room, arena);
    char* memory = reinterpret_cast<char*>(block);
    block->arena = arena;
    block->free = nullptr;
    block->fresh = memory + FIRST_SLOT;
    block->end = memory + BLOCK_BYTES;
    block->slot_size = slotSize;
    block->live = 0;
    block->region = nullptr;
    return block;
}

// Gives an empty block back to its arena, and the arena back to the system
// once all its blocks are back.
void freeBlock(Block* block)
{
    Arena* arena = block->arena;
    block->next = arena->free;
    arena->free = block;
    if (!arena->has_room)
        linkFirst(arenas_with_room, arena);
    if (--arena->used == 0) {
        unlinkFrom(arenas_with_room, arena);
        munmap(arena->base, ARENA_BYTES);
        std::free(arena);
    }
}

bool pooled(std::size_t size) { return !WCET_SANITIZED && size > 0 && size <= LARGEST; }

Block* blockOf(const void* memory)
{
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) & ~(BLOCK_BYTES - 1));
}

} // namespace

void* SizePool::allocate(std::size_t size)
{
    if (!pooled(size))
        return ::operator new(size);
    const std::size_t index = (size - 1) / GRANULE;
    SizeClass& sizeClass = classes[index];
    void* slot = nullptr;
    {
        Lock lock;
        Block* block = sizeClass.with_room;
        if (!block) {
            block = newBlock((index + 1) * GRANULE);
            if (block)
                linkFirst(sizeClass.with_room, block);
        }
        if (block) {
            if (block->free) {
                slot = block->free;
                block->free = block->free->next;
            } else {
                slot = block->fresh;
                block->fresh += block->slot_size;
            }
            ++block->live;
            if (!block->free && block->fresh + block->slot_size > block->end)
                unlinkFrom(sizeClass.with_room, block);
        }
    }
    if (!slot)
        throw std::bad_alloc();
    return slot;
}

void SizePool::release(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (!pooled(size)) {
        ::operator delete(memory);
        return;
    }
    Block* block = blockOf(memory);
    if (block->region) {
        block->region->reuse(memory, size);
        return;
    }
    SizeClass& sizeClass = classes[(size - 1) / GRANULE];
    Lock lock;
    Slot* slot = static_cast<Slot*>(memory);
    slot->next = block->free;
    block->free = slot;
    --block->live;
    if (!block->has_room)
        linkFirst(sizeClass.with_room, block);
    // An empty block goes back to its arena unless it is the only one of its
    // class with room, kept so that a class going up and down does not thrash.
    if (block->live == 0 && (block->next || block->prev)) {
        unlinkFrom(sizeClass.with_room, block);
        freeBlock(block);
    }
}

void SizePool::prepareArenasAhead()
{
    if (!WCET_SANITIZED)
        ReadyArenas::allow();
}

void* SizePool::allocateBlock()
{
    if (WCET_SANITIZED)
        return ::operator new(WHOLE_BLOCK_BYTES);
    Block* block = nullptr;
    {
        Lock lock;
        block = newBlock(0);
    }
    if (!block)
        throw std::bad_alloc();
    return reinterpret_cast<char*>(block) + FIRST_SLOT;
}

void SizePool::releaseBlock(void* memory) noexcept
{
    if (!memory)
        return;
    if (WCET_SANITIZED) {
        ::operator delete(memory);
        return;
    }
    Block* block = blockOf(memory);
    Lock lock;
    freeBlock(block);
}

void* SizePool::Region::allocate(std::size_t size)
{
    if (!pooled(size))
        return ::operator new(size);
    const std::size_t index = (size - 1) / GRANULE;
    if (Slot* slot = static_cast<Slot*>(freed_[index])) {
        freed_[index] = slot->next;
        return slot;
    }
    const std::size_t slotSize = (index + 1) * GRANULE;
    char* at = fresh_;
    if (!at || at + slotSize > end_) {
        // A new block, linked behind the newest through its head.
        char* memory = static_cast<char*>(allocateBlock());
        Block* block = blockOf(memory);
        block->region = this;
        block->next = static_cast<Block*>(blocks_);
        blocks_ = block;
        at = memory;
        end_ = memory + WHOLE_BLOCK_BYTES;
    }
    fresh_ = at + slotSize;
    return at;
}

namespace {

// The head of memory a region keeps from the global allocator, linked both
// ways so that any of it can be given back early. Its 16 bytes keep the
// memory after it aligned as the allocator aligns.
struct Kept {
    Kept* prev;
    Kept* next;
};

} // namespace

void* SizePool::Region::allocateKept(std::size_t size)
{
    if (pooled(size))
        return allocate(size);
    Kept* kept = static_cast<Kept*>(::operator new(sizeof(Kept) + size));
    Kept* newest = static_cast<Kept*>(kept_);
    link(newest, kept);
    kept_ = newest;
    return kept + 1;
}

void SizePool::Region::releaseKept(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (pooled(size)) {
        reuse(memory, size);
        return;
    }
    Kept* kept = static_cast<Kept*>(memory) - 1;
    Kept* newest = static_cast<Kept*>(kept_);
    unlink(newest, kept);
    kept_ = newest;
    ::operator delete(kept);
}

bool SizePool::Region::holds(const void* memory) const
{
    return !WCET_SANITIZED && blockOf(memory)->region == this;
}

void SizePool::Region::releaseAll() noexcept
{
    for (Block* block = static_cast<Block*>(blocks_); block;) {
        Block* older = block->next;
        releaseBlock(reinterpret_cast<char*>(block) + FIRST_SLOT);
        block = older;
    }
    for (Kept* kept = static_cast<Kept*>(kept_); kept;) {
        Kept* older = kept->next;
        ::operator delete(kept);
        kept = older;
    }
    kept_ = nullptr;
    blocks_ = nullptr;
    fresh_ = nullptr;
    end_ = nullptr;
    std::fill(std::begin(freed_), std::end(freed_), nullptr);
}

void SizePool::Region::reuse(void* memory, std::size_t size) noexcept
{
    Slot* slot = static_cast<Slot*>(memory);
    const std::size_t index = (size - 1) / GRANULE;
    slot->next = static_cast<Slot*>(freed_[index]);
    freed_[index] = slot;
}
