// SizePool: size classes of slots carved from aligned 64 KiB blocks.
#include "sizepool.h"

#include "sanitized.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

const std::size_t BLOCK_BYTES = 64 * 1024;
const std::size_t GRANULE = 16; // what operator new guarantees, __STDCPP_DEFAULT_NEW_ALIGNMENT__
const std::size_t LARGEST = 512;
const std::size_t CLASSES = LARGEST / GRANULE;

struct Slot {
    Slot* next;
};

// The head of every block, found from any slot by masking its address.
struct Block {
    Block* next; // among the blocks of its class that have free slots
    Block* prev;
    Slot* free; // slots given back
    char* fresh; // slots never handed out yet start here ...
    char* end; // ... and end here
    std::size_t slot_size;
    std::size_t live; // slots handed out and not given back
    bool has_room; // linked among the blocks with free slots
};

const std::size_t FIRST_SLOT = (sizeof(Block) + GRANULE - 1) / GRANULE * GRANULE;

// The blocks of one size class that have free slots, newest first.
struct SizeClass {
    Block* with_room = nullptr;
};

SizeClass classes[CLASSES];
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

void linkRoom(SizeClass& sizeClass, Block* block)
{
    block->prev = nullptr;
    block->next = sizeClass.with_room;
    if (block->next)
        block->next->prev = block;
    sizeClass.with_room = block;
    block->has_room = true;
}

void unlinkRoom(SizeClass& sizeClass, Block* block)
{
    if (block->prev)
        block->prev->next = block->next;
    else
        sizeClass.with_room = block->next;
    if (block->next)
        block->next->prev = block->prev;
    block->has_room = false;
}

Block* newBlock(std::size_t slotSize)
{
    void* memory = std::aligned_alloc(BLOCK_BYTES, BLOCK_BYTES);
    if (!memory)
        return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->free = nullptr;
    block->fresh = static_cast<char*>(memory) + FIRST_SLOT;
    block->end = static_cast<char*>(memory) + BLOCK_BYTES;
    block->slot_size = slotSize;
    block->live = 0;
    return block;
}

bool pooled(std::size_t size) { return !WCET_SANITIZED && size > 0 && size <= LARGEST; }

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
                linkRoom(sizeClass, block);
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
                unlinkRoom(sizeClass, block);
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
    SizeClass& sizeClass = classes[(size - 1) / GRANULE];
    Block* block = reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(memory) & ~(BLOCK_BYTES - 1));
    Block* emptied = nullptr;
    {
        Lock lock;
        Slot* slot = static_cast<Slot*>(memory);
        slot->next = block->free;
        block->free = slot;
        --block->live;
        if (!block->has_room)
            linkRoom(sizeClass, block);
        // An empty block goes back to the system unless it is the only one
        // with room, kept so that a class going up and down does not thrash.
        if (block->live == 0 && (block->next || block->prev)) {
            unlinkRoom(sizeClass, block);
            emptied = block;
        }
    }
    std::free(emptied);
}
