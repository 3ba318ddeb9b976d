// Micro-benchmarks of a line's opcode and numbers: the lexical primitives and the dispatch.
#include "micro_support.h"

namespace {

void readNumbers(benchmark::State& state, const char* text)
{
    TDF reader(nullptr);
    unsigned long value = 0;
    for (auto _ : state) {
        char* cursor = const_cast<char*>(text);
        while (reader.readNumber(&cursor, &value))
            benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * 4);
}

void BM_ReadNumberDecimal(benchmark::State& state) { readNumbers(state, "7 123456 4294967295 0042\n"); }
BENCHMARK(BM_ReadNumberDecimal);

void BM_ReadNumberHexadecimal(benchmark::State& state) { readNumbers(state, "ffh 1234abcdh hff h10\n"); }
BENCHMARK(BM_ReadNumberHexadecimal);

// A time record: opcode, dispatch and one number, no object.
void BM_ReadTimeRecord(benchmark::State& state)
{
    BenchReader bench(EXAMPLES_DIR "/uml.tcf");
    for (auto _ : state)
        bench.reader().read("TM 1234567\n", nullptr, nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadTimeRecord);

// A string field: a note, decoded and then attached to no instance by "CI 0".
void BM_ReadNoteRecord(benchmark::State& state)
{
    BenchReader bench(EXAMPLES_DIR "/uml.tcf");
    readRepeatedly(state, bench, { "NO \"checked in state 42\"\n", "CI 0\n" }, "");
}
BENCHMARK(BM_ReadNoteRecord);

} // namespace
