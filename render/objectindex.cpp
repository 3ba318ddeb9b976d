// Runs of list nodes, and an object's index from its node's run.
#include "objectindex.h"

#include <algorithm>
#include <cstdint>

namespace {

// Walks the list once, groups nodes that touch in memory into runs, and keeps these in two orders:
// by address to get from an object to its index, by list position to get from an index to its
// node. Both ways use a binary search for the last run starting at or before the key, then check
// that the key falls inside that run.
uintptr_t address(const TDFObjectList::Node* node) { return reinterpret_cast<uintptr_t>(node); }

} // namespace

ObjectIndex::ObjectIndex(const TDFObjectList& list)
{
    int index = 0;
    const TDFObjectList::Node* head = list.head;
    // The list may be a ring: the walk stops on coming back to the head, which index 0 lets
    // through the first time.
    for (const TDFObjectList::Node* node = head; node && (index == 0 || node != head); node = node->next) {
        if (runs_.empty() || node != runs_.back().first + runs_.back().count)
            runs_.push_back({ node, index, 0 });
        ++runs_.back().count;
        ++index;
    }
    // Copied before the sort, while the runs still stand in list order.
    list_runs_ = runs_;
    std::sort(runs_.begin(), runs_.end(),
        [](const Run& a, const Run& b) { return address(a.first) < address(b.first); });
}

int ObjectIndex::value(const TDFObject* object) const
{
    Recent recent;
    return value(object, recent);
}

int ObjectIndex::value(const TDFObject* object, Recent& recent) const
{
    if (!object || !object->object_node_)
        return -1;
    const TDFObjectList::Node* node = object->object_node_;
    auto within = [node](const Run& run) {
        // The subtraction is unsigned, so a node before the run wraps to a huge value and one
        // comparison tests both ends.
        return address(node) - address(run.first) < uintptr_t(run.count) * sizeof(*node);
    };
    if (recent.run >= runs_.size() || !within(runs_[recent.run])) {
        // The last run that starts at or before the node.
        auto after = std::upper_bound(runs_.begin(), runs_.end(), address(node),
            [](uintptr_t key, const Run& run) { return key < address(run.first); });
        if (after == runs_.begin())
            return -1;
        recent.run = size_t(after - runs_.begin()) - 1;
    }
    const Run& run = runs_[recent.run];
    const uintptr_t offset = (address(node) - address(run.first)) / sizeof(*node);
    // A node of another list lies outside every run.
    if (offset >= uintptr_t(run.count) || run.first[offset].value != object)
        return -1;
    return run.index + int(offset);
}

const TDFObjectList::Node* ObjectIndex::node(int index) const
{
    // The last run that starts at or before the index.
    auto after = std::upper_bound(
        list_runs_.begin(), list_runs_.end(), index, [](int key, const Run& run) { return key < run.index; });
    if (after == list_runs_.begin())
        return nullptr;
    const Run& run = *(after - 1);
    return index < run.index + run.count ? run.first + (index - run.index) : nullptr;
}
