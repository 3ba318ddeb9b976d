// ByteBuffer: bytes appended with plain copies of known lengths, into a block reused from one use to the
// next.
#ifndef WCET_RENDER_BYTEBUFFER_H
#define WCET_RENDER_BYTEBUFFER_H

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

/// A growing run of bytes for text made in many small pieces (an SVG
/// document, a page's titles). Its block grows only for a piece larger than
/// the room left and is kept by `clear`, so that a buffer used for one page
/// after another allocates only while the pages grow.
class ByteBuffer {
public:
    explicit ByteBuffer(size_t capacity = 0)
        : block_(capacity)
    {
    }
    size_t size() const { return used_; }
    const char* data() const { return block_.data(); }
    /// The bytes from `begin`, `count` of them.
    std::string_view view(size_t begin, size_t count) const { return { block_.data() + begin, count }; }
    /// Forgets the bytes, keeping the room.
    void clear() { used_ = 0; }
    /// Room for `count` more bytes, to fill and then `commit`.
    char* room(size_t count)
    {
        if (used_ + count > block_.size())
            block_.resize(std::max(block_.size() * 2, used_ + count));
        return block_.data() + used_;
    }
    /// Takes the bytes written into `room` up to `end`.
    void commit(const char* end) { used_ = size_t(end - block_.data()); }
    void append(const char* bytes, size_t count)
    {
        std::memcpy(room(count), bytes, count);
        used_ += count;
    }
    template <size_t N> ByteBuffer& operator+=(const char (&literal)[N])
    {
        append(literal, N - 1);
        return *this;
    }
    ByteBuffer& operator+=(std::string_view text)
    {
        append(text.data(), text.size());
        return *this;
    }
    ByteBuffer& operator+=(char c)
    {
        *room(1) = c;
        ++used_;
        return *this;
    }
    template <size_t N> ByteBuffer& operator<<(const char (&literal)[N]) { return *this += literal; }
    ByteBuffer& operator<<(std::string_view text) { return *this += text; }
    ByteBuffer& operator<<(char c) { return *this += c; }

private:
    std::vector<char> block_;
    size_t used_ = 0;
};

#endif
