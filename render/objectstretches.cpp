// Cutting the object list into stretches from its index, and a team of threads that walks them.
#include "objectstretches.h"

#include "objectindex.h"

#include <algorithm>

namespace {

// Fewer objects than this are walked faster than a thread takes them up.
const int MINIMUM_STRETCH = 4096;

} // namespace

// The number of parts is one per 4096 objects, held between 1 and threads times perThread: 10000
// objects give 2 parts, 0 to 5000 and 5000 to 10000.
std::vector<ObjectStretch> objectStretches(const ObjectIndex& index, int count, int threads, int perThread)
{
    const long long most = std::max(1ll, static_cast<long long>(threads) * perThread);
    const int parts = int(std::clamp(static_cast<long long>(count / MINIMUM_STRETCH), 1ll, most));
    std::vector<ObjectStretch> stretches;
    for (int part = 0; part < parts; ++part) {
        // Each begin is the previous part's end, computed by the same formula, so no object is
        // lost to rounding; the product needs 64 bits.
        const int begin = int(static_cast<long long>(count) * part / parts);
        const int end = int(static_cast<long long>(count) * (part + 1) / parts);
        stretches.push_back({ index.node(begin), begin, end - begin });
    }
    return stretches;
}

ThreadTeam::ThreadTeam(size_t size)
{
    for (size_t k = 1; k < size; ++k)
        threads_.emplace_back([this] { serve(); });
}

ThreadTeam::~ThreadTeam()
{
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Set under the lock, so that a thread between testing its condition and falling asleep
        // cannot miss the notice.
        closing_ = true;
    }
    given_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void ThreadTeam::run(size_t count, const std::function<void(size_t)>& work) { run(count, nullptr, work); }

void ThreadTeam::run(
    size_t count, const std::function<void()>& alongside, const std::function<void(size_t)>& work)
{
    std::unique_lock<std::mutex> lock(lock_);
    // Only the address is kept: the caller's function stays alive because this call returns only
    // after the last piece is finished. The fields describe one work, so runs must not overlap.
    work_ = &work;
    count_ = count;
    next_ = finished_ = 0;
    lock.unlock();
    given_.notify_all();
    if (alongside)
        alongside();
    lock.lock();
    takePieces(lock);
    // No piece is left to take here, but other threads may still be running theirs.
    done_.wait(lock, [&] { return finished_ == count_; });
    work_ = nullptr;
    count_ = next_ = finished_ = 0;
}

void ThreadTeam::serve()
{
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        given_.wait(lock, [&] { return closing_ || next_ < count_; });
        if (closing_)
            return;
        takePieces(lock);
    }
}

void ThreadTeam::takePieces(std::unique_lock<std::mutex>& lock)
{
    while (next_ < count_) {
        // Taken under the lock, so no piece goes to two threads; the lock is released only while
        // the piece runs.
        const size_t piece = next_++;
        const std::function<void(size_t)>& work = *work_;
        lock.unlock();
        work(piece);
        lock.lock();
        if (++finished_ == count_)
            done_.notify_one();
    }
}
