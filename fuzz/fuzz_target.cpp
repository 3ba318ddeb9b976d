// One libFuzzer target: every input goes through the property FUZZ_PROPERTY; a broken property aborts.
#include "fuzz_properties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Loaded before the first input, so that it does not count as a leak
    // of that input nor slow it down.
    if (!fuzzcheck::traceConfigurations()) {
        std::fprintf(stderr, "the trace configurations do not load\n");
        std::abort();
    }
    fuzzcheck::keepReports(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzzcheck::Outcome outcome = FUZZ_PROPERTY(std::string(reinterpret_cast<const char*>(data), size));
    if (outcome.problems.empty())
        return 0;
    for (const std::string& problem : outcome.problems)
        std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
}
