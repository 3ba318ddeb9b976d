// ObjectIndex: the list index of a trace object, found from where its list node lies.
#ifndef WCET_RENDER_OBJECTINDEX_H
#define WCET_RENDER_OBJECTINDEX_H

#include "tdfobject.h"

#include <vector>

/// The index of every object of one object list (the dump's `#N`). A list
/// takes its nodes from blocks, in order, so its nodes lie in a few runs one
/// after another in memory: an object's index is its run's first index plus
/// its node's place in the run. Kept are the runs only, a few entries where
/// a table by object would take megabytes; asking is safe from several
/// threads. The list must not change while the index is used.
class ObjectIndex {
public:
    /// Where one caller's last look-up found its node's run: the objects a
    /// page asks about lie mostly in one run, which is then tried first.
    /// One for each thread asking.
    struct Recent {
        size_t run = 0;
    };

    explicit ObjectIndex(const TDFObjectList& list);
    /// The index of `object` in the list, or -1 for null and for an object
    /// in no list or another one.
    int value(const TDFObject* object) const;
    /// The same, trying the run of the caller's last look-up first.
    int value(const TDFObject* object, Recent& recent) const;
    /// The node of the object at list index `index`, or null past the list's end.
    const TDFObjectList::Node* node(int index) const;

private:
    struct Run {
        const TDFObjectList::Node* first;
        int index;
        int count;
    };
    /// By address.
    std::vector<Run> runs_;
    /// In list order.
    std::vector<Run> list_runs_;
};

#endif
