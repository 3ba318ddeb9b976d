// The readers ReusedReader hands out, kept for the whole process.
#include "reused_reader.h"

#include <vector>

namespace writertest {

namespace {

    std::vector<std::unique_ptr<TDF>>& idleReaders()
    {
        static std::vector<std::unique_ptr<TDF>> readers;
        return readers;
    }

} // namespace

ReusedReader::ReusedReader(TCFList* list)
{
    std::vector<std::unique_ptr<TDF>>& idle = idleReaders();
    if (idle.empty()) {
        reader_ = std::make_unique<TDF>(list);
        return;
    }
    reader_ = std::move(idle.back());
    idle.pop_back();
    // A reader brought back to new holds nothing of its former configurations.
    reader_->tcf_list_ = list;
}

ReusedReader::~ReusedReader()
{
    reader_->resetAll();
    // What its user may have chosen, set back too.
    reader_->setFactory(nullptr);
    reader_->setTimeFormat(QString());
    reader_->activation_ = true;
    reader_->on_trace_end_ = nullptr;
    idleReaders().push_back(std::move(reader_));
}

} // namespace writertest
