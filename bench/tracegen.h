// Deterministic generator of benchmark traces for the built-in "uml" configuration.
#ifndef WCET_BENCH_TRACEGEN_H
#define WCET_BENCH_TRACEGEN_H

#include <cstdio>
#include <string>

/// What a generated trace looks like. The defaults give the reference
/// shape: 50 living instances, 40 message kinds, nested calls of depth 1 to
/// 3 each answered by its return, notes on 5 % of the calls, and about 2 %
/// loop records, 1 % synchronisations, 1 % actions and 1 % time records.
struct TraceShape {
    unsigned long long records = 1000000; ///< lines to write, at least (the open loops are closed after)
    unsigned long long seed = 1; ///< the same seed and shape give the same bytes
    int instances = 50; ///< instances alive at any time
    int longLived = 10; ///< of those, how many churn never destroys
    int messageKinds = 40;
    int maxDepth = 3; ///< deepest nesting of calls
    int deeperPercent = 50; ///< chance of one more nested call at each level below maxDepth
    int churnEvery = 0; ///< records between two instance replacements (destroy one, create one); 0: none
    int threads = 0; ///< threads switched with thread-state records; 0: none
    bool longNotes = false; ///< notes of 1 to 16 KiB instead of a few words
};

/// Counts of what a generator wrote, by family.
struct TraceCounts {
    unsigned long long records = 0;
    unsigned long long calls = 0;
    unsigned long long notes = 0;
    unsigned long long loops = 0;
    unsigned long long synchronisations = 0;
    unsigned long long actions = 0;
    unsigned long long times = 0;
    unsigned long long instances = 0; ///< instances declared, churn included
    unsigned long long threadRecords = 0;
};

/// Writes one trace of `shape` on `out`: a definition block, the block's
/// selection, then the records. Returns what it wrote.
TraceCounts generateTrace(const TraceShape& shape, std::FILE* out);

#endif
