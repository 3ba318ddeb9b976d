// Hash: the library's fixed-size chained hash table of pointers.
#ifndef WCET_COMMON_HASH_H
#define WCET_COMMON_HASH_H

#include "nodeblocks.h"

#include <algorithm>
#include <new>

/// A chained hash table. Subclasses define `code` and a search by key. New
/// nodes go to the head of their chain, so a search returns the element put
/// in most recently among those sharing a key. The table only points at its
/// elements and never deletes them. A table built with a fixed bucket count
/// never grows; a growing one doubles its buckets whenever it holds more
/// elements than buckets, so that its chains stay short however many
/// elements it holds, and keeps every node (the handles callers keep stay
/// valid) and the newest-first order of the elements sharing a key.
template <class T> class Hash {
public:
    struct Node {
        T value;
        Node* next;
        Node* prev;
    };

    /// Whether a table keeps its bucket count or grows with its elements.
    enum Growth { FIXED, GROWING };

    explicit Hash(unsigned bucketCount, Growth growth = FIXED)
        : buckets(new Node*[bucketCount]())
        , size(bucketCount)
        , initial_size_(bucketCount)
        , growing_(growth == GROWING)
        , nodes_(true)
    {
    }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    virtual ~Hash()
    {
        clean();
        delete[] buckets;
    }

    /// The bucket index of `value`, below `size`.
    virtual unsigned long code(T value) = 0;

    /// Returns the node holding `value`, putting it in when it is not there
    /// yet. `*inserted` (when given) tells whether a node was added.
    Node* intern(T value, bool* inserted)
    {
        for (Node* node = buckets[code(value) % size]; node; node = node->next) {
            if (node->value == value) {
                if (inserted)
                    *inserted = false;
                return node;
            }
        }
        if (inserted)
            *inserted = true;
        return insert(value);
    }

    /// Puts in `value`, which the caller knows is not in the table yet (a
    /// new object), without searching its chain, and returns its node.
    Node* insert(T value)
    {
        if (growing_ && static_cast<unsigned>(count) >= size && size <= MAX_BUCKETS / 2)
            rehash(2 * size + 1);
        Node* node = new (nodes_.take()) Node { value, nullptr, nullptr };
        link(node);
        ++count;
        return node;
    }

    /// Frees every node of every chain; the elements are not touched. A
    /// growing table returns to its first bucket count.
    void clean()
    {
        if (nodes_.pooled()) {
            nodes_.releaseAll();
            std::fill(buckets, buckets + size, nullptr);
        } else {
            // The walk stops at the last node and reads the bucket array
            // through locals: a member read at every bucket costs a type
            // check each under UBSan.
            Node** const chains = buckets;
            int left = count;
            for (unsigned i = 0, n = size; left > 0 && i < n; ++i) {
                Node* node = chains[i];
                while (node) {
                    Node* next = node->next;
                    nodes_.give(node);
                    --left;
                    node = next;
                }
                chains[i] = nullptr;
            }
        }
        count = 0;
        if (size != initial_size_) {
            delete[] buckets;
            buckets = new Node*[initial_size_]();
            size = initial_size_;
        }
    }

    /// Calls `f(element)` for every element, bucket by bucket. `f` may delete
    /// the element (the table only points at it) but must not change the table.
    template <class F> void forEach(F f) const
    {
        Node* const* const chains = buckets;
        for (unsigned i = 0, n = size; i < n; ++i)
            for (Node* node = chains[i]; node; node = node->next)
                f(node->value);
    }

    /// The head of the chain that holds the elements of `key`.
    Node* chain(unsigned long key) const { return buckets[key % size]; }

    Node** buckets;
    int count = 0;
    unsigned size;

private:
    // Far below what an int count reaches, and what a bucket array of
    // pointers can hold.
    static const unsigned MAX_BUCKETS = 1u << 30;

    // Puts `node` at the head of its chain.
    void link(Node* node)
    {
        Node*& chain = buckets[code(node->value) % size];
        node->next = chain;
        node->prev = nullptr;
        if (chain)
            chain->prev = node;
        chain = node;
    }

    // Moves every node into `bucketCount` new buckets. Each old chain is
    // moved from its tail, so that the elements of one key, which share
    // their chain in both tables, keep their newest-first order.
    void rehash(unsigned bucketCount)
    {
        Node** old = buckets;
        const unsigned oldSize = size;
        buckets = new Node*[bucketCount]();
        size = bucketCount;
        for (unsigned i = 0; i < oldSize; ++i) {
            Node* tail = old[i];
            while (tail && tail->next)
                tail = tail->next;
            while (tail) {
                Node* previous = tail->prev;
                link(tail);
                tail = previous;
            }
        }
        delete[] old;
    }

    unsigned initial_size_;
    bool growing_;
    NodeBlocks<Node> nodes_;
};

#endif
