// tdf-runcmd: runs a command and prints its wall time and peak resident memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

// Usage: tdf-runcmd OUTPUT COMMAND [ARGUMENTS...]. The command's standard
// output goes to OUTPUT (a file name, /dev/null to drop it), its standard
// error is kept. Prints "SECONDS PEAK_KIB EXIT_STATUS CPU_SECONDS" on
// standard output: wall time, peak resident memory, exit status, and the
// user and system time the command took, which a busy machine disturbs less.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: tdf-runcmd OUTPUT COMMAND [ARGUMENTS...]\n", stderr);
        return 2;
    }
    timespec start {}, end {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 2;
    }
    if (child == 0) {
        if (!std::freopen(argv[1], "w", stdout)) {
            std::perror(argv[1]);
            _exit(127);
        }
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "tdf-runcmd: %s: %s\n", argv[2], std::strerror(errno));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("wait4");
            return 2;
        }
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double seconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%.6f %ld %d %.6f\n", seconds, usage.ru_maxrss, exitStatus, cpu);
    return 0;
}
