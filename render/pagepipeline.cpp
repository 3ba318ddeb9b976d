// A bounded ring of pages between the threads that lay them out and the one that writes them in order.
#include "pagepipeline.h"

#include "renderlayout.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class Pipeline {
public:
    Pipeline(const RenderLayout& layout, int jobs, PipelineFinish needs,
        const std::function<void(PipelinePage&)>& prepare)
        : layout_(layout)
        , prepare_(prepare)
        , keeps_pages_(needs == PipelineFinish::PAGE)
        , pages_(layout.pageCount())
        // Whole pages go round a ring; results have a slot each, so that
        // no worker ever waits for room.
        , slots_(keeps_pages_ ? size_t(jobs + 2) : size_t(pages_))
    {
        ready_.assign(slots_.size(), false);
        for (int worker = 0; worker < jobs; ++worker)
            workers_.emplace_back([this] { work(); });
    }
    ~Pipeline()
    {
        for (std::thread& worker : workers_)
            worker.join();
    }

    /// Waits for page `number` (all before it finished) and hands it over.
    PipelinePage& take(int number)
    {
        std::unique_lock<std::mutex> lock(lock_);
        const size_t slot = size_t(number) % slots_.size();
        made_.wait(lock, [&] { return bool(ready_[slot]); });
        return slots_[slot];
    }
    /// Gives the room of page `number`, just finished, to a later page.
    void release(int number)
    {
        {
            std::lock_guard<std::mutex> lock(lock_);
            ready_[size_t(number) % slots_.size()] = false;
            finished_ = number + 1;
        }
        room_.notify_all();
    }

private:
    void work()
    {
        PipelinePage own; // the room of the pages this worker lays out, for results only
        std::unique_lock<std::mutex> lock(lock_);
        for (;;) {
            room_.wait(lock, [&] { return next_ >= pages_ || next_ < finished_ + int(slots_.size()); });
            if (next_ >= pages_)
                return;
            const int number = next_++;
            PipelinePage& slot = slots_[size_t(number) % slots_.size()];
            PipelinePage& page = keeps_pages_ ? slot : own;
            lock.unlock();
            layout_.layoutPage(number, page.page);
            prepare_(page);
            if (!keeps_pages_) {
                slot.page.number = page.page.number;
                slot.page.page_count = page.page.page_count;
                slot.written = page.written;
                slot.error = page.error;
            }
            lock.lock();
            ready_[size_t(number) % slots_.size()] = true;
            made_.notify_one();
        }
    }

    const RenderLayout& layout_;
    const std::function<void(PipelinePage&)>& prepare_;
    const bool keeps_pages_;
    const int pages_;
    std::vector<PipelinePage> slots_;
    std::vector<char> ready_; ///< per slot, whether its page is laid out and prepared
    int next_ = 0; ///< the next page to lay out
    int finished_ = 0; ///< the pages finished
    std::mutex lock_;
    std::condition_variable made_, room_;
    std::vector<std::thread> workers_;
};

} // namespace

void pipePages(const RenderLayout& layout, int jobs, PipelineFinish needs,
    const std::function<void(PipelinePage&)>& prepare, const std::function<void(PipelinePage&)>& finish)
{
    const int pages = layout.pageCount();
    if (jobs <= 1 || pages == 1) {
        PipelinePage slot;
        for (int number = 0; number < pages; ++number) {
            layout.layoutPage(number, slot.page);
            prepare(slot);
            finish(slot);
        }
        return;
    }
    Pipeline pipeline(layout, std::min(jobs, pages), needs, prepare);
    for (int number = 0; number < pages; ++number) {
        finish(pipeline.take(number));
        pipeline.release(number);
    }
}

int defaultRenderJobs() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u)); }
