// tdf-readtime: reads trace files with one reader and times the reading and the teardown apart.
#include "bench_support.h"
#include "tdf.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// Usage: tdf-readtime CONFIG FILE... Prints "READ_SECONDS TEARDOWN_SECONDS
// OBJECTS": the time `TDF::readFile` took over all files, then the time of
// the reader's destruction, which frees the whole model.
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
    auto start = std::chrono::steady_clock::now();
    bool opened = true;
    for (int i = 2; i < argc; ++i)
        opened = reader->readFile(QString::fromLocal8Bit(argv[i])) && opened;
    const double reading = secondsSince(start);
    const int objects = reader->objects_.count;
    start = std::chrono::steady_clock::now();
    delete reader;
    const double teardown = secondsSince(start);
    delete configurations;
    std::printf("%.6f %.6f %d\n", reading, teardown, objects);
    return opened ? 0 : 2;
}
