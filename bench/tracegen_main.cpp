// tdf-tracegen: writes a deterministic benchmark trace on standard output or a file.
#include "tracegen.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Turns the command line into a TraceShape, has the trace written to a file or standard output,
// and checks that the bytes got out. Options are applied from left to right, so a repeated one
// overrides the earlier value, and the output is opened only after all of them have been accepted.
// The exit status is 2 for wrong usage and 1 when the output cannot be opened or written.
const char USAGE[] = "usage: tdf-tracegen [--records N] [--seed N] [--instances N] [--long-lived N]\n"
                     "                    [--depth N] [--deeper PERCENT] [--churn RECORDS] [--threads N]\n"
                     "                    [--long-notes] [--summary] [-o FILE]\n";

int usage()
{
    std::fputs(USAGE, stderr);
    return 2;
}

// Reads a count such as 1000000, 1e6 or 2e6.
bool parseCount(const char* text, unsigned long long* value)
{
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    // Text left after the number, as in "10k", is refused. Up to 1e15 a double still holds whole
    // numbers exactly; fractions are rounded, so 1.5 gives 2.
    if (!end || *end != '\0' || parsed < 0 || parsed > 1e15)
        return false;
    *value = static_cast<unsigned long long>(parsed + 0.5);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    TraceShape shape;
    const char* output = nullptr;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--long-notes") {
            shape.longNotes = true;
            continue;
        }
        if (option == "--help") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        if (option == "--summary") {
            summary = true;
            continue;
        }
        if (i + 1 >= argc)
            return usage();
        const char* argument = argv[++i];
        unsigned long long value = 0;
        // Handled before parseCount(), because a file name is not a number.
        if (option == "-o") {
            output = argument;
            continue;
        }
        if (!parseCount(argument, &value))
            return usage();
        // Keeps the value within an int: 5000000000 becomes 1000000000. Only the records and the
        // seed take the full value.
        const int small = static_cast<int>(value > 1000000000 ? 1000000000 : value);
        if (option == "--records")
            shape.records = value;
        else if (option == "--seed")
            shape.seed = value;
        else if (option == "--instances")
            shape.instances = small;
        else if (option == "--long-lived")
            shape.longLived = small;
        else if (option == "--depth")
            shape.maxDepth = small;
        else if (option == "--deeper")
            shape.deeperPercent = small;
        else if (option == "--churn")
            shape.churnEvery = small;
        else if (option == "--threads")
            shape.threads = small;
        else
            return usage();
    }
    std::FILE* out = output ? std::fopen(output, "w") : stdout;
    if (!out) {
        std::fprintf(stderr, "tdf-tracegen: cannot write %s: %s\n", output, std::strerror(errno));
        return 1;
    }
    const TraceCounts counts = generateTrace(shape, out);
    // Buffered bytes may fail to be written only now, so both the flush and the close count.
    // Standard output is flushed but left open.
    const bool written = std::fflush(out) == 0 && (out == stdout || std::fclose(out) == 0);
    if (!written) {
        std::fprintf(stderr, "tdf-tracegen: write failed: %s\n", std::strerror(errno));
        return 1;
    }
    // Goes to standard error so that it does not mix with a trace on standard output.
    if (summary)
        std::fprintf(stderr,
            "records %llu, calls %llu, notes %llu, loops %llu, synchronisations %llu, actions %llu, "
            "time records %llu, instances %llu, thread records %llu\n",
            counts.records, counts.calls, counts.notes, counts.loops, counts.synchronisations, counts.actions,
            counts.times, counts.instances, counts.threadRecords);
    return 0;
}
