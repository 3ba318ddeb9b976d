// Growing the byte buffer.
#include "tdfbytebuffer.h"

#include <algorithm>

// Holds uninitialised room and swaps it for a larger block, copying only the bytes written.
TDFByteBuffer::TDFByteBuffer(size_t capacity)
    : buffer_(new char[capacity])
    , capacity_(capacity)
{
}

TDFByteBuffer::~TDFByteBuffer() = default;

char* TDFByteBuffer::grow(size_t size)
{
    // With 8 of 10 bytes used, 30 more need 38, beyond double.
    const size_t capacity = std::max(capacity_ * 2, size_ + size);
    std::unique_ptr<char[]> grown(new char[capacity]);
    std::memcpy(grown.get(), buffer_.get(), size_);
    buffer_ = std::move(grown);
    capacity_ = capacity;
    return buffer_.get() + size_;
}
