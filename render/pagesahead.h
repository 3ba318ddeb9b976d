// PagesAhead: the memory a walk is about to fill, given its pages by the system on another thread.
#ifndef WCET_RENDER_PAGESAHEAD_H
#define WCET_RENDER_PAGESAHEAD_H

#include <cstddef>
#include <thread>

/// Asks the system, from a thread of its own, to give every page of a block
/// of memory before it is first written, so that the zeroing of fresh pages
/// (a good part of filling the rows of a long trace) happens beside the
/// caller's work instead of in it. The block's contents are left alone: the
/// caller may fill it meanwhile. Where the system cannot, nothing happens.
/// The destructor waits for the thread.
class PagesAhead {
public:
    PagesAhead(void* begin, size_t bytes);
    ~PagesAhead();
    PagesAhead(const PagesAhead&) = delete;
    PagesAhead& operator=(const PagesAhead&) = delete;

private:
    std::thread thread_;
};

#endif
