// Growing the byte buffer and writing numbers into it.
#include "tdfbytebuffer.h"

#include <algorithm>
#include <charconv>

namespace {

// The most digits of a 64-bit number, in decimal with its sign.
const size_t NUMBER_DIGITS = 20;

} // namespace

TDFByteBuffer::TDFByteBuffer(size_t capacity)
    : buffer_(new char[capacity])
    , capacity_(capacity)
{
}

TDFByteBuffer::~TDFByteBuffer() = default;

char* TDFByteBuffer::grow(size_t size)
{
    const size_t capacity = std::max(capacity_ * 2, size_ + size);
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), buffer_.get(), size_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
    return buffer_.get() + size_;
}

void TDFByteBuffer::appendDecimal(unsigned long long value)
{
    char* out = reserve(NUMBER_DIGITS);
    commit(std::to_chars(out, out + NUMBER_DIGITS, value).ptr);
}

void TDFByteBuffer::appendDecimal(long long value)
{
    char* out = reserve(NUMBER_DIGITS);
    commit(std::to_chars(out, out + NUMBER_DIGITS, value).ptr);
}
