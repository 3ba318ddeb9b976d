// ReusedReader: a trace reader taken from those the process keeps, for callers that read many short traces.
#ifndef WCET_TESTS_SUPPORT_REUSED_READER_H
#define WCET_TESTS_SUPPORT_REUSED_READER_H

#include "tcf.h"
#include "tdf.h"

#include <memory>

namespace writertest {

/// A reader over `list` that reads as a new one, taken from the readers the
/// process keeps (or made when none is free) and given back, brought back to
/// new by `TDF::resetAll` with what its user chose set back, when this goes
/// out of scope. A fuzz target reads
/// short traces by the million: building and tearing down a reader for each
/// would cost more than many of them take to read.
class ReusedReader {
public:
    explicit ReusedReader(TCFList* list);
    ~ReusedReader();
    ReusedReader(const ReusedReader&) = delete;
    ReusedReader& operator=(const ReusedReader&) = delete;

    TDF& operator*() const { return *reader_; }
    TDF* operator->() const { return reader_.get(); }

private:
    std::unique_ptr<TDF> reader_;
};

} // namespace writertest

#endif
