// Progress line on standard error, only on a terminal.
#include "progress.h"

#include "tdflinesource.h"

#include <cstdio>
#include <unistd.h>

namespace {
// Files read in well under a second need no progress.
const long long MINIMUM_SIZE = 4 * 1024 * 1024;
const int REFRESH_MILLISECONDS = 250;
}

ReadProgress::ReadProgress(const QString& name, long long size)
    : name_(name.toLocal8Bit())
    , size_(size)
    , enabled_(size >= MINIMUM_SIZE && isatty(STDERR_FILENO))
{
    timer_.start();
}

void ReadProgress::update(const TDFLineSource& source)
{
    if (!enabled_ || timer_.elapsed() < REFRESH_MILLISECONDS)
        return;
    timer_.restart();
    const long long bytesRead = source.position();
    std::fprintf(stderr, "\r%s: %lld / %lld bytes (%d%%)", name_.constData(), bytesRead, size_,
        int(bytesRead * 100 / size_));
    std::fflush(stderr);
    drawn_ = true;
}

void ReadProgress::finish()
{
    if (!drawn_)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    drawn_ = false;
}
