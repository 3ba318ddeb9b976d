// Micro-benchmarks of a read model written back, beside its reading: the writer's records, the dump's text
// and JSON.
#include "micro_support.h"

#include "tdfdump.h"
#include "tdfwrt.h"

#include <QIODevice>

#include <cstdio>
#include <string>

namespace {

// A trace of the reference shape, 100,000 records.
const std::string& traceText()
{
    static const std::string text = generatedTrace(100000);
    return text;
}

// The trace read once, for every benchmark that writes it.
BenchReader& readTrace()
{
    static BenchReader* bench = [] {
        auto* read = new BenchReader(EXAMPLES_DIR "/uml.tcf");
        read->feed(traceText());
        return read;
    }();
    return *bench;
}

// A device that takes every byte and keeps none.
class NullDevice : public QIODevice {
public:
    NullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override { return size; }
};

// The reading that the others are measured against, its teardown untimed.
void BM_ReadTrace(benchmark::State& state)
{
    BenchReader bench(EXAMPLES_DIR "/uml.tcf");
    long objects = 0;
    for (auto _ : state) {
        bench.feed(traceText());
        state.PauseTiming();
        objects += bench.reader().objects_.count;
        bench.reader().reset(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(objects);
}
BENCHMARK(BM_ReadTrace)->Unit(benchmark::kMillisecond);

// What `tdf cat` writes, to the null device through a C file.
void BM_WriteObjects(benchmark::State& state)
{
    TDF& reader = readTrace().reader();
    std::FILE* null = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        TDFWriter writer(null);
        writer.writeObjects(reader);
        benchmark::DoNotOptimize(writer.flush());
    }
    std::fclose(null);
    state.SetItemsProcessed(state.iterations() * reader.objects_.count);
}
BENCHMARK(BM_WriteObjects)->Unit(benchmark::kMillisecond);

void dumpTrace(benchmark::State& state, TDFDump::Format format)
{
    TDF& reader = readTrace().reader();
    NullDevice null;
    for (auto _ : state) {
        TDFDump dump(&null, format);
        benchmark::DoNotOptimize(dump.finishWithTrace(reader));
    }
    state.SetItemsProcessed(state.iterations() * reader.objects_.count);
}

void BM_DumpText(benchmark::State& state) { dumpTrace(state, TDFDump::TEXT); }
BENCHMARK(BM_DumpText)->Unit(benchmark::kMillisecond);

void BM_DumpJson(benchmark::State& state) { dumpTrace(state, TDFDump::JSON); }
BENCHMARK(BM_DumpJson)->Unit(benchmark::kMillisecond);

} // namespace
