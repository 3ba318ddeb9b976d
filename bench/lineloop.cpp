// tdf-lineloop: the baseline of the reading benchmark, a bare fgets loop over the files.
#include <cstdio>

// The same buffer size as the trace reader's.
static char buffer[64000];

int main(int argc, char** argv)
{
    unsigned long long lines = 0;
    unsigned long long checksum = 0;
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "r");
        if (!file) {
            std::perror(argv[i]);
            return 1;
        }
        // Touch the first byte so that the loop cannot be left out.
        while (std::fgets(buffer, sizeof buffer, file)) {
            ++lines;
            checksum += static_cast<unsigned char>(buffer[0]);
        }
        std::fclose(file);
    }
    std::printf("%llu lines (%llu)\n", lines, checksum);
    return 0;
}
