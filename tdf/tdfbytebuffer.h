// TDFByteBuffer: bytes gathered in one growing buffer, numbers written by std::to_chars.
#ifndef WCET_TDF_TDFBYTEBUFFER_H
#define WCET_TDF_TDFBYTEBUFFER_H

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>

/// The output buffer of the writer and the dump: appending is a copy into
/// room made ahead, with no stream, locale or temporary string on the way.
class TDFByteBuffer {
public:
    /// A buffer holding `capacity` bytes before it grows. Made at once, so
    /// that a buffer made after reading leaves no large blocks freed among
    /// the model's.
    explicit TDFByteBuffer(size_t capacity);
    ~TDFByteBuffer();
    TDFByteBuffer(const TDFByteBuffer&) = delete;
    TDFByteBuffer& operator=(const TDFByteBuffer&) = delete;

    void append(const char* bytes, size_t size)
    {
        std::memcpy(reserve(size), bytes, size);
        size_ += size;
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void append(char c)
    {
        *reserve(1) = c;
        ++size_;
    }
    void appendDecimal(unsigned long long value)
    {
        char* out = reserve(NUMBER_DIGITS);
        commit(std::to_chars(out, out + NUMBER_DIGITS, value).ptr);
    }
    void appendDecimal(long long value)
    {
        char* out = reserve(NUMBER_DIGITS);
        commit(std::to_chars(out, out + NUMBER_DIGITS, value).ptr);
    }

    const char* data() const { return buffer_.get(); }
    size_t size() const { return size_; }
    /// Empties the buffer, keeping its room.
    void clear() { size_ = 0; }

protected:
    /// Room for `size` more bytes: where they go. `commit` says where they end.
    char* reserve(size_t size) { return size_ + size <= capacity_ ? buffer_.get() + size_ : grow(size); }
    void commit(const char* end) { size_ = size_t(end - buffer_.get()); }

private:
    // The most digits of a 64-bit number, in decimal with its sign.
    static constexpr size_t NUMBER_DIGITS = 20;

    char* grow(size_t size);

    std::unique_ptr<char[]> buffer_;
    size_t capacity_;
    size_t size_ = 0;
};

#endif
