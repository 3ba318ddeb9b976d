// TDFInstanceSet: a set of instances found by their ids first, for the writer.
#ifndef WCET_TDF_TDFINSTANCESET_H
#define WCET_TDF_TDFINSTANCESET_H

#include "tdfinstance.h"
#include "tdfkeytable.h"

#include <cstddef>

/// A set of instances (not owned), held by id: for each id the instance put
/// in last, and the ones it displaced by their address. Ids mostly follow
/// one another and the instances a trace deals with at a time have ids close
/// together, so that the look-ups of a trace that makes and destroys many
/// instances stay in a few cache lines of the array, where the addresses of
/// instances made far apart would each take one of its own.
class TDFInstanceSet {
public:
    /// Whether `instance` was put in; never for null.
    bool contains(TDFInstance* instance) const
    {
        return instance
            && (by_id_.value(instance->id_) == instance
                || (!displaced_.empty() && displaced_.contains(instance)));
    }
    /// Puts in `instance`; nothing for null.
    void insert(TDFInstance* instance)
    {
        if (!instance)
            return;
        TDFInstance* held = by_id_.value(instance->id_);
        if (held == instance)
            return;
        if (held)
            displaced_.insert(held, true);
        by_id_.insert(instance->id_, instance);
    }
    bool empty() const { return by_id_.empty(); }
    /// Makes room for `count` ids (see `TDFKeyTable::reserve`).
    void reserve(size_t count) { by_id_.reserve(count); }
    /// Forgets every instance and gives the arrays back.
    void clear()
    {
        by_id_.clear();
        displaced_.clear();
    }

private:
    TDFKeyTable<unsigned long, TDFInstance*> by_id_;
    TDFKeyTable<TDFInstance*, bool> displaced_;
};

#endif
