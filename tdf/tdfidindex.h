// TDFIdList and TDFIdHash: lists and hash tables of model objects found by their id_.
#ifndef WCET_TDF_TDFIDINDEX_H
#define WCET_TDF_TDFIDINDEX_H

#include "hash.h"
#include "list.h"

/// A `List` of `T*` where `T` has an `id_` field. The instance lists of the
/// reader and the static instance and text lists of a definition block are
/// made from it.
template <class T> class TDFIdList : public List<T*> {
public:
    using List<T*>::List;

    /// The oldest non-null element whose `id_` equals `id`, walking forward
    /// from `head`; null when there is none or the list is empty.
    T* search(unsigned long id) const
    {
        typename List<T*>::Node* node = this->findFirst([id](T* value) { return value && value->id_ == id; });
        return node ? node->value : nullptr;
    }
};

/// A `Hash` of `T*` keyed by the element's `id_` (an unsigned 64-bit id),
/// whose bucket is the id modulo the bucket count.
template <class T> class TDFIdHash : public Hash<T*> {
public:
    explicit TDFIdHash(unsigned bucketCount)
        : Hash<T*>(bucketCount)
    {
    }

    unsigned long code(T* value) override { return value ? value->id_ % this->size : 0; }

    /// The element put in most recently whose `id_` equals `id`, or null.
    T* search(unsigned long id) const
    {
        for (typename Hash<T*>::Node* node = this->chain(id); node; node = node->next)
            if (node->value && node->value->id_ == id)
                return node->value;
        return nullptr;
    }
};

#endif
