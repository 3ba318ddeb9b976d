// Hash: the library's fixed-size chained hash table of pointers.
#ifndef WCET_COMMON_HASH_H
#define WCET_COMMON_HASH_H

#include "nodeblocks.h"

#include <algorithm>
#include <new>

/// A chained hash table. Subclasses define `code` and a search by key. New
/// nodes go to the head of their chain, so a search returns the element put
/// in most recently among those sharing a key. The table only points at its
/// elements and never deletes them, and keeps the bucket count it was built
/// with.
template <class T> class Hash {
public:
    struct Node {
        T value;
        Node* next;
        Node* prev;
    };

    explicit Hash(unsigned bucketCount)
        : buckets(new Node*[bucketCount]())
        , size(bucketCount)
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
        Node* node = new (nodes_.take()) Node { value, nullptr, nullptr };
        link(node);
        ++count;
        return node;
    }

    /// Frees every node of every chain; the elements are not touched.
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

    NodeBlocks<Node> nodes_;
};

#endif
