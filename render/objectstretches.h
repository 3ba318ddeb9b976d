// Object stretches: the object list cut into runs of neighbouring objects, walked on threads at once.
#ifndef WCET_RENDER_OBJECTSTRETCHES_H
#define WCET_RENDER_OBJECTSTRETCHES_H

#include "tdfobject.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ObjectIndex;

/// `count` objects of a list one after another, the first at list index `index`.
struct ObjectStretch {
    const TDFObjectList::Node* first = nullptr;
    int index = 0;
    int count = 0;

    /// Calls `f(object, index)` for every object of the stretch in list order.
    template <class F> void forEach(F f) const
    {
        const TDFObjectList::Node* node = first;
        for (int i = 0; i < count; ++i, node = node->next)
            f(node->value, index + i);
    }
};

/// A list of `count` objects indexed by `index`, cut into at most
/// `perThread` stretches for each of `threads` threads, of about equal
/// length, in list order: fewer for a short list, so that each stretch is
/// worth handing to a thread; one (maybe empty) at least.
std::vector<ObjectStretch> objectStretches(const ObjectIndex& index, int count, int threads, int perThread);

/// Threads that walk stretches together: made once, before a walk needs
/// them, since starting threads in the middle of it waits for the system's
/// memory map, which the filling of fresh memory holds meanwhile.
class ThreadTeam {
public:
    /// A team of `size` threads: the caller's and `size` - 1 of its own.
    explicit ThreadTeam(size_t size);
    ~ThreadTeam();
    ThreadTeam(const ThreadTeam&) = delete;
    ThreadTeam& operator=(const ThreadTeam&) = delete;

    size_t size() const { return threads_.size() + 1; }
    /// Runs `work(k)` once for every `k` below `count`, each piece on the
    /// first thread of the team free to take it, the calling thread among
    /// them; returns when all are done. Pieces are taken in order, so that
    /// a thread the system wakes late finds them done by the others.
    void run(size_t count, const std::function<void(size_t)>& work);
    /// The same, the calling thread first running `alongside()` (when
    /// given) while the others take pieces, then taking those left.
    void run(size_t count, const std::function<void()>& alongside, const std::function<void(size_t)>& work);

private:
    void serve();
    /// Runs pieces of the current work while there are some left; `lock` holds `lock_`.
    void takePieces(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable given_, done_;
    const std::function<void(size_t)>* work_ = nullptr;
    size_t count_ = 0; ///< the current work's pieces
    size_t next_ = 0; ///< the next piece to take
    size_t finished_ = 0; ///< the pieces done
    bool closing_ = false;
};

#endif
