// FreedAside: what a walk no longer needs, kept until it is done and then freed on a thread of its own.
#ifndef WCET_RENDER_FREEDASIDE_H
#define WCET_RENDER_FREEDASIDE_H

#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

/// Keeps the temporaries handed to it (large blocks whose pages go back to
/// the system, many small strings, helper threads to wait for) and frees
/// them all on a thread of its own when asked: their owner goes on
/// meanwhile, and finishes its own work first, since freeing large blocks
/// holds the memory map that its page faults and file mappings wait for.
/// The destructor waits for that thread, and frees whatever is kept still.
class FreedAside {
public:
    FreedAside() = default;
    ~FreedAside() { wait(); }
    FreedAside(const FreedAside&) = delete;
    FreedAside& operator=(const FreedAside&) = delete;

    /// Takes `thing` (moved in), to be freed by `freeKept`.
    template <class T> void keep(T&& thing)
    {
        kept_.push_back(std::make_shared<std::decay_t<T>>(std::move(thing)));
    }
    /// Frees what is kept on a thread of its own.
    void freeKept()
    {
        wait();
        thread_ = std::thread([kept = std::move(kept_)]() mutable { kept.clear(); });
        kept_.clear();
    }

private:
    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }

    std::vector<std::shared_ptr<void>> kept_;
    std::thread thread_;
};

#endif
