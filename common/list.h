// List: the library's circular doubly linked list that hands out its nodes.
#ifndef WCET_COMMON_LIST_H
#define WCET_COMMON_LIST_H

#include "nodeblocks.h"

#include <new>
#include <type_traits>

/// A circular doubly linked list. `append` returns the node that holds the
/// value; objects keep it as their place in the list so that they can be
/// unlinked in constant time. The last node is `head->prev`, so walking
/// backwards from it visits the newest values first. The list frees its
/// nodes, never the values they hold. Not copyable.
///
/// A pooled list (the default) takes its nodes from blocks of its own, reuses
/// the nodes it unlinks, and frees the blocks wholesale when it is cleared,
/// without walking the ring; a node belongs to the list that made it and
/// lives until that list is cleared. Lists whose rings are shared (a reader
/// adopting another reader's blocks sets `head` and `count` directly, and
/// only one of the lists frees the ring) allocate each node on its own.
/// Lists made by the thousand and dropped together (a synchronisation's
/// participants) take their nodes from a store they share, which frees them
/// all at once: such a list gives nothing back when it dies, unless the
/// store allocates each node on its own.
template <class T> class List {
    static_assert(std::is_trivially_destructible<T>::value, "list values are pointers or numbers");

public:
    struct Node {
        T value;
        Node* next;
        Node* prev;
    };

    /// How a list allocates its nodes.
    enum Allocation { POOLED, ONE_BY_ONE };

    /// The store of nodes that lists can share.
    using NodeStore = NodeBlocks<Node>;

    explicit List(Allocation allocation = POOLED)
        : nodes_(allocation == POOLED)
    {
    }
    /// A list whose nodes come from `store`, which must outlive it.
    explicit List(NodeStore& store)
        : nodes_(false)
        , store_(&store)
    {
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { clear(); }

    /// A list made with `new` (a synchronisation's participants, one per
    /// record) takes its memory from the size pools.
    static void* operator new(std::size_t size) { return SizePool::allocate(size); }
    static void operator delete(void* memory, std::size_t size) noexcept { SizePool::release(memory, size); }

    /// Links a new node holding `value` at the end and returns it.
    Node* append(T value)
    {
        Node* node = makeNode(value);
        if (!head) {
            node->next = node->prev = node;
            head = node;
        } else {
            insertBefore(head, node);
        }
        ++count;
        return node;
    }

    /// Links a new node holding `value` before `head` and makes it the head.
    Node* prepend(T value)
    {
        Node* node = append(value);
        head = node;
        return node;
    }

    /// Unlinks and frees the last node and returns its value; T() when empty.
    T pop()
    {
        if (!head)
            return T();
        Node* node = head->prev;
        T value = node->value;
        unlink(node);
        return value;
    }

    /// Unlinks and frees `node`, which must belong to this list.
    void unlink(Node* node)
    {
        if (node->next == node) {
            head = nullptr;
        } else {
            node->prev->next = node->next;
            node->next->prev = node->prev;
            if (head == node)
                head = node->next;
        }
        --count;
        freeNode(node);
    }

    /// Frees every node; the values are not touched.
    void clear()
    {
        if (store_->pooled()) {
            // A shared store frees its nodes itself.
            if (store_ == &nodes_)
                nodes_.releaseAll();
        } else if (head) {
            Node* node = head;
            do {
                Node* next = node->next;
                store_->give(node);
                node = next;
            } while (node != head);
        }
        head = nullptr;
        count = 0;
    }

    /// The newest node (the one appended last), or null.
    Node* last() const { return head ? head->prev : nullptr; }
    bool isEmpty() const { return head == nullptr; }

    /// Calls `f(value)` for every value from the oldest to the newest.
    template <class F> void forEach(F f) const
    {
        if (!head)
            return;
        Node* node = head;
        do {
            Node* next = node->next;
            f(node->value);
            node = next;
        } while (node != head);
    }

    /// As `forEach`, for a list of pointers whose walk reads every value's
    /// object (a teardown): the objects a stretch of nodes ahead are fetched
    /// into the cache meanwhile, so that a walk over millions of objects
    /// does not wait for memory at each one.
    template <class F> void forEachFetchingAhead(F f) const
    {
        static_assert(std::is_pointer<T>::value, "the values point at what is fetched");
        if (!head)
            return;
        const Node* ahead = head;
        for (int i = 0; i < FETCH_AHEAD && ahead->next != head; ++i)
            ahead = ahead->next;
        Node* node = head;
        do {
            Node* next = node->next;
            // The first two cache lines hold what a destructor looks at.
            __builtin_prefetch(ahead->value);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead->value) + 64);
            if (ahead->next != head)
                ahead = ahead->next;
            f(node->value);
            node = next;
        } while (node != head);
    }

    /// The newest node whose value satisfies `pred`, walking backwards; or null.
    template <class P> Node* findLast(P pred) const
    {
        if (!head)
            return nullptr;
        Node* node = head->prev;
        do {
            if (pred(node->value))
                return node;
            node = node->prev;
        } while (node != head->prev);
        return nullptr;
    }

    /// The oldest node whose value satisfies `pred`, walking forwards; or null.
    template <class P> Node* findFirst(P pred) const
    {
        if (!head)
            return nullptr;
        Node* node = head;
        do {
            if (pred(node->value))
                return node;
            node = node->next;
        } while (node != head);
        return nullptr;
    }

    Node* head = nullptr;
    int count = 0;

private:
    // How many nodes ahead `forEachFetchingAhead` fetches.
    static const int FETCH_AHEAD = 16;

    Node* makeNode(T value) { return new (store_->take()) Node { value, nullptr, nullptr }; }
    void freeNode(Node* node) { store_->give(node); }

    static void insertBefore(Node* at, Node* node)
    {
        node->next = at;
        node->prev = at->prev;
        at->prev->next = node;
        at->prev = node;
    }

    NodeStore nodes_;
    NodeStore* store_ = &nodes_; // the list's own nodes, or a shared store
};

#endif
