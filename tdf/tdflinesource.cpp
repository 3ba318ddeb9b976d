// TDFLineSource: reading a file or stream in large blocks, handing out its lines in place.
#include "tdflinesource.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Bytes asked of the system at a time; a line still incomplete at the end of
// a block (under PIECE_SIZE bytes) is moved to the front before the next.
const size_t BLOCK_SIZE = 256 * 1024;
}

TDFLineSource::TDFLineSource(const QString& fileName)
    : stream_(std::fopen(fileName.toLocal8Bit().constData(), "r"))
    , owns_stream_(true)
{
    start();
}

TDFLineSource::TDFLineSource(std::FILE* stream)
    : stream_(stream)
    , owns_stream_(false)
{
    start();
}

void TDFLineSource::start()
{
    if (!stream_)
        return;
    // Seeking to where the stream stands drops what it may hold buffered and
    // puts its descriptor there; a pipe cannot seek and keeps -1.
    if (std::fseek(stream_, 0, SEEK_CUR) == 0)
        start_offset_ = std::ftell(stream_);
    // A file shorter than a block gets a buffer of its size: a block for
    // every small file read costs more than reading it (under
    // AddressSanitizer, a mapping of its own). Should the file grow, the
    // buffer grows to a block (see `fill`).
    capacity_ = BLOCK_SIZE;
    struct stat status;
    if (start_offset_ >= 0 && ::fstat(fileno(stream_), &status) == 0 && S_ISREG(status.st_mode)) {
        const long long rest = static_cast<long long>(status.st_size) - start_offset_;
        if (rest < static_cast<long long>(BLOCK_SIZE))
            capacity_ = rest > 0 ? size_t(rest) : 1;
    }
    // One byte more than the capacity, for the zero after a line that ends it.
    buffer_.reset(new char[capacity_ + 1]);
    begin_ = end_ = buffer_.get();
}

TDFLineSource::~TDFLineSource()
{
    // A failed open leaves stream_ null, which fclose must not receive.
    if (owns_stream_ && stream_)
        std::fclose(stream_);
}

void TDFLineSource::growToBlock()
{
    const size_t kept = size_t(end_ - begin_);
    std::unique_ptr<char[]> block(new char[BLOCK_SIZE + 1]);
    std::memcpy(block.get(), begin_, kept);
    buffer_ = std::move(block);
    capacity_ = BLOCK_SIZE;
    begin_ = buffer_.get();
    end_ = begin_ + kept;
}

bool TDFLineSource::fill()
{
    const size_t kept = size_t(end_ - begin_);
    // Bytes read before: the first read of a file is the one its buffer was sized for.
    const bool readBefore = consumed_ + static_cast<long long>(kept) > 0;
    if (kept == capacity_) {
        // Full, which only a buffer sized to a file that has grown since can be.
        growToBlock();
    } else {
        std::memmove(buffer_.get(), begin_, kept);
        begin_ = buffer_.get();
        end_ = begin_ + kept;
    }
    const int descriptor = fileno(stream_);
    for (;;) {
        const ssize_t got = ::read(descriptor, end_, capacity_ - size_t(end_ - begin_));
        if (got > 0) {
            end_ += got;
            // More than a short file held when opened: it grows, and is read
            // in blocks from now on.
            if (readBefore && capacity_ < BLOCK_SIZE)
                growToBlock();
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The end of the input, or a read error: either way nothing more comes.
        at_end_ = true;
        return false;
    }
}

const char* TDFLineSource::next()
{
    if (!stream_)
        return nullptr;
    *begin_ = covered_;
    const size_t longest = PIECE_SIZE - 1;
    size_t length = 0;
    for (;;) {
        const size_t available = size_t(end_ - begin_);
        const size_t window = available < longest ? available : longest;
        if (const void* newline = std::memchr(begin_, '\n', window)) {
            length = size_t(static_cast<const char*>(newline) - begin_) + 1;
            break;
        }
        if (available >= longest) {
            length = longest;
            break;
        }
        if (at_end_ || !fill()) {
            length = available;
            break;
        }
    }
    if (length == 0)
        return nullptr;
    char* line = begin_;
    begin_ += length;
    covered_ = *begin_;
    *begin_ = '\0';
    consumed_ += static_cast<long long>(length);
    ++line_number_;
    return line;
}

long long TDFLineSource::position() const { return start_offset_ < 0 ? -1 : start_offset_ + consumed_; }
