// tdf-readtime: reads trace files with one reader and times the reading and the teardown apart.
#include "bench_support.h"
#include "tdf.h"

#include <cstdio>
#include <ctime>

namespace {

// The processor time of the process so far: unlike the wall clock, a busy
// machine leaves it nearly undisturbed.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// Usage: tdf-readtime CONFIG FILE... Prints "READ_SECONDS TEARDOWN_SECONDS
// OBJECTS": the processor time `TDF::readFile` took over all files, then
// that of the reader's destruction, which frees the whole model.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: tdf-readtime CONFIG FILE...\n", stderr);
        return 2;
    }
    TCFList* configurations = loadConfigurations(argv[1]);
    if (!configurations)
        return 2;
    TDF* reader = new TDF(configurations);
    double start = cpuSeconds();
    bool opened = true;
    for (int i = 2; i < argc; ++i)
        opened = reader->readFile(QString::fromLocal8Bit(argv[i])) && opened;
    const double reading = cpuSeconds() - start;
    const int objects = reader->objects_.count;
    start = cpuSeconds();
    delete reader;
    const double teardown = cpuSeconds() - start;
    delete configurations;
    std::printf("%.6f %.6f %d\n", reading, teardown, objects);
    return opened ? 0 : 2;
}
