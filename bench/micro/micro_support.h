// Helpers of the micro-benchmarks.
#ifndef WCET_BENCH_MICRO_SUPPORT_H
#define WCET_BENCH_MICRO_SUPPORT_H

#include "../bench_support.h"
#include "../tracegen.h"
#include "tdf.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

/// The text of a generated trace of the reference shape, `records` records.
inline std::string generatedTrace(unsigned long long records)
{
    TraceShape shape;
    shape.records = records;
    char* bytes = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    generateTrace(shape, out);
    std::fclose(out);
    std::string generated(bytes, size);
    std::free(bytes);
    return generated;
}

/// Reads `lines` in turn for as long as `state` runs and counts each as an
/// item. Every 100,000 rounds the reader is reset and `restart` fed, both
/// untimed, so that the model does not grow without end.
inline void readRepeatedly(benchmark::State& state, BenchReader& bench,
    std::initializer_list<const char*> lines, const char* restart)
{
    long rounds = 0;
    for (auto _ : state) {
        for (const char* line : lines)
            bench.reader().read(line, nullptr, nullptr);
        if (++rounds % 100000 == 0) {
            state.PauseTiming();
            bench.reader().reset(true);
            bench.feed(restart);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}

#endif
