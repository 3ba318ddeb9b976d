// Helpers shared by the benchmark programs: the sample configuration and a reader over it.
#ifndef WCET_BENCH_BENCH_SUPPORT_H
#define WCET_BENCH_BENCH_SUPPORT_H

#include <memory>
#include <string>

class TCFList;
class TDF;

/// The configurations of `fileName` (a resource text file), or null after a
/// message on standard error.
TCFList* loadConfigurations(const std::string& fileName);

/// A reader over the configurations of `fileName`, which it keeps alive.
class BenchReader {
public:
    explicit BenchReader(const std::string& configFile);
    ~BenchReader();
    BenchReader(const BenchReader&) = delete;
    BenchReader& operator=(const BenchReader&) = delete;

    /// Hands each line of `text` (newline included) to the reader.
    void feed(const std::string& text);

    TDF& reader() { return *reader_; }

private:
    TCFList* configurations_;
    std::unique_ptr<TDF> reader_;
};

#endif
