// TDFOrderedWork: pieces of work done on worker threads and taken back in the order they were given.
#ifndef WCET_TDF_TDFORDEREDWORK_H
#define WCET_TDF_TDFORDEREDWORK_H

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

/// A fixed number of slots, each holding one piece of work at a time, and
/// threads that do the pieces given: the caller fills a free slot and gives
/// it, the threads call `work(slot)`, and the caller waits for the slots in
/// the order it gave them. What a slot holds is the caller's; giving it
/// and waiting for it order every access to it between the caller and the
/// thread doing it.
class TDFOrderedWork {
public:
    /// `threads` threads (at least one) doing `work` on `slot_count` slots.
    TDFOrderedWork(int threads, size_t slot_count, std::function<void(size_t slot)> work);
    /// Waits for the pieces given, then ends the threads.
    ~TDFOrderedWork();
    TDFOrderedWork(const TDFOrderedWork&) = delete;
    TDFOrderedWork& operator=(const TDFOrderedWork&) = delete;

    /// Has `slot`, filled and not given since it was last waited for, done.
    void give(size_t slot);
    /// Waits until `slot`, given, is done.
    void wait(size_t slot);

private:
    void run();

    std::function<void(size_t slot)> work_;
    std::mutex mutex_;
    std::condition_variable given_;
    std::condition_variable done_;
    std::deque<size_t> queue_; ///< slots given and not begun
    std::vector<char> finished_; ///< by slot: done and not waited for
    bool ending_ = false;
    std::vector<std::thread> threads_;
};

#endif
