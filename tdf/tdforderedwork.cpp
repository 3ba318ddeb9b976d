// Worker threads doing pieces of work in slots, handed back in order.
#include "tdforderedwork.h"

#include <algorithm>

// Runs pieces of work on a fixed set of threads that share one queue, all state being guarded by
// one mutex. give() queues a slot, run() takes the oldest and marks it in finished_, and wait()
// clears that mark so the slot can be given again. Pieces may finish in any order; the order seen
// by the caller is that of its waits.
TDFOrderedWork::TDFOrderedWork(int threads, size_t slot_count, std::function<void(size_t slot)> work)
    : work_(std::move(work))
    , finished_(slot_count, 0)
{
    for (int i = 0; i < std::max(threads, 1); ++i)
        threads_.emplace_back([this] { run(); });
}

TDFOrderedWork::~TDFOrderedWork()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    given_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void TDFOrderedWork::give(size_t slot)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(slot);
    }
    given_.notify_one();
}

void TDFOrderedWork::wait(size_t slot)
{
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return finished_[slot] != 0; });
    finished_[slot] = 0;
}

void TDFOrderedWork::run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The pieces given are done before the threads end.
        given_.wait(lock, [&] { return ending_ || !queue_.empty(); });
        // An empty queue here means that ending_ woke the thread.
        if (queue_.empty())
            return;
        const size_t slot = queue_.front();
        queue_.pop_front();
        // The lock is released during the work so that other threads can take slots and the caller
        // can give more.
        lock.unlock();
        work_(slot);
        lock.lock();
        finished_[slot] = 1;
        // One wake-up is enough for a single waiting caller; with several waiting for different
        // slots, it could reach the wrong one.
        done_.notify_one();
    }
}
