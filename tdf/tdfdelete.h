// Deletions of instances: one instance (DI) or all living instances (DA).
#ifndef WCET_TDF_TDFDELETE_H
#define WCET_TDF_TDFDELETE_H

#include "tdfobject.h"

class TDFInstanceList;

/// What deletions of one and of all instances share: their place in the
/// reader's deletion list. Its kind is set by the subclasses (generic for a
/// plain object of this class, whose two deletion casts are both null).
class TDFInstanceDeleteAbstract : public TDFObject {
public:
    TDFInstanceDeleteAbstract();

    TDFInstanceDeleteList::Node* delete_node_ = nullptr;
};

/// The deletion of `instance_`; `return_` is the return of its destructor
/// call, or null.
class TDFInstanceDelete : public TDFInstanceDeleteAbstract {
public:
    TDFInstanceDelete();

    TDFInstanceDelete* toInstanceDelete() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstance* instance_ = nullptr;
    TDFMessageReturn* return_ = nullptr;
};

/// The deletion of every living instance. `instances_`, the instances
/// destroyed (oldest first), is owned: the list, not the instances. It is
/// null until the reader gives it one, a list whose nodes come from the
/// reader (as a synchronisation's).
class TDFInstanceDeleteAll : public TDFInstanceDeleteAbstract {
public:
    TDFInstanceDeleteAll();
    /// Deletes `instances_`.
    ~TDFInstanceDeleteAll() override;

    TDFInstanceDeleteAll* toInstanceDeleteAll() override;
    /// Writes the object's records on `writer` (see `TDFWriter`).
    void write(TDFWriter& writer) override;

    TDFInstanceList* instances_ = nullptr;
};

#endif
