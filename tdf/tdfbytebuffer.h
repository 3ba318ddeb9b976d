// TDFByteBuffer: bytes gathered in one growing buffer, numbers written by std::to_chars or a table of pairs.
#ifndef WCET_TDF_TDFBYTEBUFFER_H
#define WCET_TDF_TDFBYTEBUFFER_H

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>

/// Writes `value` in decimal at `out`, which has room for 20 bytes; returns
/// the end. Numbers below 100 (styles, counts, the first instances' indexes)
/// are the most common: they take a byte or two of a table.
inline char* tdfWriteDecimal(char* out, unsigned long long value)
{
    if (value < 100) {
        static const char pairs[]
            = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
              "8081828384858687888990919293949596979899";
        if (value < 10) {
            *out = char('0' + value);
            return out + 1;
        }
        std::memcpy(out, pairs + 2 * value, 2);
        return out + 2;
    }
    return std::to_chars(out, out + 20, value).ptr;
}

/// The same for a signed value (room for 20 bytes, the sign included).
inline char* tdfWriteDecimal(char* out, long long value)
{
    if (value >= 0)
        return tdfWriteDecimal(out, static_cast<unsigned long long>(value));
    return std::to_chars(out, out + 20, value).ptr;
}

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
    void appendDecimal(unsigned long long value) { commit(tdfWriteDecimal(reserve(NUMBER_DIGITS), value)); }
    void appendDecimal(long long value) { commit(tdfWriteDecimal(reserve(NUMBER_DIGITS), value)); }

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
