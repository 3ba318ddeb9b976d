// Hash: the library's fixed-size chained hash table of pointers.
#ifndef WCET_COMMON_HASH_H
#define WCET_COMMON_HASH_H

/// A chained hash table with a fixed number of buckets; it never grows or
/// rehashes. Subclasses define `code` and a search by key. New nodes go to
/// the head of their chain, so a search returns the element put in most
/// recently among those sharing a key. The table only points at its
/// elements and never deletes them.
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
        Node*& chain = buckets[code(value) % size];
        Node* node = new Node { value, chain, nullptr };
        if (chain)
            chain->prev = node;
        chain = node;
        ++count;
        return node;
    }

    /// Frees every node of every chain; the elements are not touched.
    void clean()
    {
        for (unsigned i = 0; i < size; ++i) {
            Node* node = buckets[i];
            while (node) {
                Node* next = node->next;
                delete node;
                node = next;
            }
            buckets[i] = nullptr;
        }
        count = 0;
    }

    /// Calls `f(element)` for every element, bucket by bucket. `f` may delete
    /// the element (the table only points at it) but must not change the table.
    template <class F> void forEach(F f) const
    {
        for (unsigned i = 0; i < size; ++i)
            for (Node* node = buckets[i]; node; node = node->next)
                f(node->value);
    }

    /// The head of the chain that holds the elements of `key`.
    Node* chain(unsigned long key) const { return buckets[key % size]; }

    Node** buckets;
    int count = 0;
    unsigned size;
};

#endif
