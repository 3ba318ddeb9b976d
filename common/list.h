// List: the library's circular doubly linked list that hands out its nodes.
#ifndef WCET_COMMON_LIST_H
#define WCET_COMMON_LIST_H

/// A circular doubly linked list. `append` returns the node that holds the
/// value; objects keep it as their place in the list so that they can be
/// unlinked in constant time. The last node is `head->prev`, so walking
/// backwards from it visits the newest values first. The list frees its
/// nodes, never the values they hold. Not copyable: two lists sharing nodes
/// (a reader adopting another reader's blocks) set `head` and `count` directly
/// and must make sure only one of them frees the ring.
template <class T> class List {
public:
    struct Node {
        T value;
        Node* next;
        Node* prev;
    };

    List() = default;
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    ~List() { clear(); }

    /// Links a new node holding `value` at the end and returns it.
    Node* append(T value)
    {
        Node* node = new Node { value, nullptr, nullptr };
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
        delete node;
    }

    /// Frees every node; the values are not touched.
    void clear()
    {
        if (!head)
            return;
        Node* node = head;
        do {
            Node* next = node->next;
            delete node;
            node = next;
        } while (node != head);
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
    static void insertBefore(Node* at, Node* node)
    {
        node->next = at;
        node->prev = at->prev;
        at->prev->next = node;
        at->prev = node;
    }
};

#endif
