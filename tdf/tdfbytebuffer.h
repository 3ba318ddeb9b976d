// TDFByteBuffer: bytes gathered in one growing buffer, numbers written by std::to_chars or a table of pairs.
#ifndef WCET_TDF_TDFBYTEBUFFER_H
#define WCET_TDF_TDFBYTEBUFFER_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

/// Writes `value` in decimal at `out`, which has room for 20 bytes; returns
/// the end. Numbers below 10^8 (styles, ids, counts, indexes), by far the
/// most common, are written two digits at a time from a table of pairs:
/// those below 1000 at once, the others after working out their length in
/// a few comparisons.
inline char* tdfWriteDecimal(char* out, unsigned long long value)
{
    static const char pairs[]
        = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
          "8081828384858687888990919293949596979899";
    // The commonest, up to three digits, without the general case's loop.
    if (value < 100) {
        if (value < 10) {
            *out = char('0' + value);
            return out + 1;
        }
        std::memcpy(out, pairs + 2 * value, 2);
        return out + 2;
    }
    if (value < 1000) {
        const unsigned hundreds = unsigned(value) / 100;
        *out = char('0' + hundreds);
        std::memcpy(out + 1, pairs + 2 * (unsigned(value) - 100 * hundreds), 2);
        return out + 3;
    }
    if (value >= 100000000)
        return std::to_chars(out, out + 20, value).ptr;
    uint32_t rest = static_cast<uint32_t>(value);
    const int digits = rest < 10000 ? 4 : rest < 100000 ? 5 : rest < 1000000 ? 6 : rest < 10000000 ? 7 : 8;
    char* at = out + digits;
    while (rest >= 100) {
        at -= 2;
        std::memcpy(at, pairs + 2 * (rest % 100), 2);
        rest /= 100;
    }
    if (rest >= 10)
        std::memcpy(at - 2, pairs + 2 * rest, 2);
    else
        at[-1] = char('0' + rest);
    return out + digits;
}

/// The same for a signed value (room for 20 bytes, the sign included).
inline char* tdfWriteDecimal(char* out, long long value)
{
    if (value >= 0)
        return tdfWriteDecimal(out, static_cast<unsigned long long>(value));
    return std::to_chars(out, out + 20, value).ptr;
}

/// The number of hexadecimal digits of `value`, 1 for 0.
inline int tdfHexadecimalDigits(uint32_t value) { return value ? (32 - __builtin_clz(value) + 3) / 4 : 1; }

/// The lower-case hexadecimal digits of 00 to ff, two by two.
struct TDFHexadecimalPairs {
    char digits[512];
    constexpr TDFHexadecimalPairs()
        : digits()
    {
        for (int value = 0; value < 256; ++value) {
            digits[2 * value] = "0123456789abcdef"[value >> 4];
            digits[2 * value + 1] = "0123456789abcdef"[value & 15];
        }
    }
};
inline constexpr TDFHexadecimalPairs TDF_HEXADECIMAL_PAIRS {};

/// Writes the `digits` lowest hexadecimal digits of `value` at `out`, in
/// lower case, two at a time from a table of pairs; returns the end.
inline char* tdfWriteHexadecimal(char* out, uint32_t value, int digits)
{
    int at = digits;
    for (; at >= 2; at -= 2, value >>= 8)
        std::memcpy(out + at - 2, TDF_HEXADECIMAL_PAIRS.digits + 2 * (value & 0xff), 2);
    if (at)
        out[0] = "0123456789abcdef"[value & 15];
    return out + digits;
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
