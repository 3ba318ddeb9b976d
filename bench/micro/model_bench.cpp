// Micro-benchmarks of the model: instance look-up, a call and its return, object creation and teardown.
#include "micro_support.h"
#include "tdffactory.h"
#include "tdfmessage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char DEFINITIONS[] = "DB \"uml\"\nID 1 1\nIN \"task\" 1 \"Task\"\nIN \"object\" 2 \"Unit\"\n"
                           "MS 100 \"operation\"\nED\nTS 1\nSF 1 1 1\n";

// A reader with one definition block selected and `count` instances declared
// (ids 1 to count), the first ten of them the oldest.
void declareInstances(BenchReader& bench, long count)
{
    bench.feed(DEFINITIONS);
    for (long id = 1; id <= count; ++id)
        bench.reader().read(("NI 2 " + std::to_string(id) + "\n").c_str(), nullptr, nullptr);
}

// Looks up the ten oldest instances among `range(0)`: with a fixed number of
// buckets the cost grows with the instances that share their chains.
void BM_InstanceLookup(benchmark::State& state)
{
    BenchReader bench(EXAMPLES_DIR "/uml.tcf");
    declareInstances(bench, state.range(0));
    for (auto _ : state)
        for (unsigned long id = 1; id <= 10; ++id)
            benchmark::DoNotOptimize(bench.reader().instance_hash_.search(id));
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_InstanceLookup)->Arg(50)->Arg(1000)->Arg(20000)->Arg(166000);

// One call and its return between two instances: two records, two objects.
void BM_CallAndReturn(benchmark::State& state)
{
    BenchReader bench(EXAMPLES_DIR "/uml.tcf");
    declareInstances(bench, 50);
    bench.feed("CI 1\n");
    readRepeatedly(state, bench, { "ME 100 2\n", "MR 100\n" }, "SF 1 1 1\nNI 1 1\nNI 2 2\nCI 1\n");
}
BENCHMARK(BM_CallAndReturn);

// Makes `range(0)` messages through the default factory, files them in the
// object and message lists, then resets the reader, which frees them all.
void BM_CreateAndTeardown(benchmark::State& state)
{
    TDF reader(nullptr);
    for (auto _ : state) {
        for (long i = 0; i < state.range(0); ++i) {
            TDFMessage* message = reader.factory()->newTDFMessage();
            reader.appendObject(message);
            message->message_node_ = reader.messages_.append(message);
        }
        reader.reset(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateAndTeardown)->Arg(1000)->Arg(1000000);

// The reset alone, after the calls and returns of `range(0)` records: what
// freeing a read model costs per object.
void BM_Teardown(benchmark::State& state)
{
    BenchReader bench(EXAMPLES_DIR "/uml.tcf");
    declareInstances(bench, 50);
    for (auto _ : state) {
        state.PauseTiming();
        bench.feed("SF 1 1 1\nNI 1 1\nNI 2 2\nCI 1\n");
        for (long i = 0; i < state.range(0) / 2; ++i) {
            bench.reader().read("ME 100 2\n", nullptr, nullptr);
            bench.reader().read("MR 100\n", nullptr, nullptr);
        }
        state.ResumeTiming();
        bench.reader().reset(true);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Teardown)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
