// NodeBlocks: the nodes of one container, carved from blocks freed wholesale.
#ifndef WCET_COMMON_NODEBLOCKS_H
#define WCET_COMMON_NODEBLOCKS_H

#include "sanitized.h"
#include "sizepool.h"

#include <cstddef>
#include <new>
#include <type_traits>

/// Storage for the nodes of one container (`Node` has a `next` pointer).
/// Pooled, it hands out nodes from blocks of its own, which start small, for
/// the many short containers, and double up to the largest slot of the size
/// pools; once the container holds as many nodes as a whole block of the
/// size pools (`SizePool::allocateBlock`), whose arenas the system backs with
/// large pages, it takes whole blocks, so that the nodes of long containers
/// cost few page faults. Every block thus comes from the pools, never from
/// the general allocator, which would free a container of a few dozen nodes
/// (a synchronisation's participants) piece by piece; a node given back
/// is reused, and `releaseAll` frees every block at once, so that emptying a
/// container of millions of nodes does not walk them. Not pooled (asked so,
/// or under AddressSanitizer, which then sees each node), every node is
/// allocated on its own and the container gives each one back.
template <class Node> class NodeBlocks {
    static_assert(std::is_trivially_destructible<Node>::value, "nodes hold pointers or numbers");

public:
    explicit NodeBlocks(bool pooled)
        : pooled_(pooled && !WCET_SANITIZED)
    {
    }
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    ~NodeBlocks() { releaseAll(); }

    /// Whether `releaseAll` frees the nodes; otherwise each must be given back.
    bool pooled() const { return pooled_; }

    /// Storage for one node, to be constructed by the caller.
    void* take()
    {
        if (!pooled_)
            return ::operator new(sizeof(Node));
        Node* node = free_;
        if (node) {
            free_ = node->next;
            return node;
        }
        if (!blocks_ || used_ == blocks_->capacity)
            addBlock();
        return blocks_->nodes() + used_++;
    }

    /// Gives back a node from `take`.
    void give(Node* node)
    {
        if (!pooled_) {
            ::operator delete(node);
            return;
        }
        node->next = free_;
        free_ = node;
    }

    /// Frees every block, and with them every node taken, when pooled.
    void releaseAll()
    {
        while (blocks_) {
            Block* next = blocks_->next;
            if (blocks_->capacity == WHOLE_CAPACITY)
                SizePool::releaseBlock(blocks_);
            else
                SizePool::release(blocks_, blockBytes(blocks_->capacity));
            blocks_ = next;
        }
        used_ = 0;
        held_ = 0;
        free_ = nullptr;
    }

private:
    // A block header, followed in memory by `capacity` nodes.
    struct Block {
        Block* next;
        std::size_t capacity;
        Node* nodes() { return reinterpret_cast<Node*>(this + 1); }
    };
    static_assert(sizeof(Block) % alignof(Node) == 0, "nodes follow the block header aligned");
    static const std::size_t FIRST_BLOCK = 8;
    // The nodes of the largest slot of the size pools, the largest small block.
    static const std::size_t SLOT_CAPACITY = (SizePool::LARGEST_SLOT_BYTES - sizeof(Block)) / sizeof(Node);
    // The nodes of a whole block of the size pools, the largest block.
    static const std::size_t WHOLE_CAPACITY = (SizePool::WHOLE_BLOCK_BYTES - sizeof(Block)) / sizeof(Node);
    static_assert(SLOT_CAPACITY >= FIRST_BLOCK, "the first block is a slot of the size pools");
    static_assert(WHOLE_CAPACITY > 2 * SLOT_CAPACITY, "a whole block holds more nodes than the small blocks");

    static std::size_t blockBytes(std::size_t capacity) { return sizeof(Block) + capacity * sizeof(Node); }

    void addBlock()
    {
        std::size_t capacity = FIRST_BLOCK;
        if (held_ >= WHOLE_CAPACITY)
            capacity = WHOLE_CAPACITY;
        else if (blocks_)
            capacity = 2 * blocks_->capacity < SLOT_CAPACITY ? 2 * blocks_->capacity : SLOT_CAPACITY;
        void* memory = capacity == WHOLE_CAPACITY ? SizePool::allocateBlock()
                                                  : SizePool::allocate(blockBytes(capacity));
        Block* block = static_cast<Block*>(memory);
        block->next = blocks_;
        block->capacity = capacity;
        blocks_ = block;
        used_ = 0;
        held_ += capacity;
    }

    bool pooled_;
    Block* blocks_ = nullptr; // the newest first
    std::size_t used_ = 0; // nodes handed out from the newest block
    std::size_t held_ = 0; // nodes all the blocks hold
    Node* free_ = nullptr; // nodes given back, for reuse
};

#endif
