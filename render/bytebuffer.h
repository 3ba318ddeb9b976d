// Buffers of text made in many small pieces, into a block reused from one use to the next.
#ifndef WCET_RENDER_BYTEBUFFER_H
#define WCET_RENDER_BYTEBUFFER_H

#include <QChar>

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

/// A growing run of code units (bytes, UTF-16 units) appended with plain
/// copies of known lengths: an SVG document, a page's titles or texts. Its
/// block grows only for a piece larger than the room left and is kept by
/// `clear`, so that a buffer used for one page after another allocates only
/// while the pages grow.
template <typename Unit> class GrowingBuffer {
public:
    explicit GrowingBuffer(size_t capacity = 0)
        : block_(capacity ? new Unit[capacity] : nullptr)
        , capacity_(capacity)
    {
    }
    /// A copy holds the units written, in a block just large enough.
    GrowingBuffer(const GrowingBuffer& other)
        : GrowingBuffer(other.used_)
    {
        append(other.data(), other.used_);
    }
    /// A buffer moved from is empty and has no room.
    GrowingBuffer(GrowingBuffer&& other) noexcept
        : block_(std::move(other.block_))
        , capacity_(std::exchange(other.capacity_, 0))
        , used_(std::exchange(other.used_, 0))
    {
    }
    GrowingBuffer& operator=(const GrowingBuffer& other)
    {
        if (this != &other) {
            clear();
            append(other.data(), other.used_);
        }
        return *this;
    }
    GrowingBuffer& operator=(GrowingBuffer&& other) noexcept
    {
        block_ = std::move(other.block_);
        capacity_ = std::exchange(other.capacity_, 0);
        used_ = std::exchange(other.used_, 0);
        return *this;
    }

    size_t size() const { return used_; }
    const Unit* data() const { return block_.get(); }
    /// Forgets the units, keeping the room.
    void clear() { used_ = 0; }
    /// Room for `count` more units, to fill and then `commit`.
    Unit* room(size_t count)
    {
        if (used_ + count > capacity_)
            grow(std::max(capacity_ * 2, used_ + count));
        return block_.get() + used_;
    }
    /// Takes the units written into `room` up to `end`.
    void commit(const Unit* end) { used_ = size_t(end - block_.get()); }
    void append(const Unit* units, size_t count) { commit(std::copy(units, units + count, room(count))); }

private:
    // A new block holds the units written so far; the rest of it is left
    // unset (a vector would clear it first), since only written units are read.
    void grow(size_t capacity)
    {
        std::unique_ptr<Unit[]> block(new Unit[capacity]);
        std::copy(block_.get(), block_.get() + used_, block.get());
        block_ = std::move(block);
        capacity_ = capacity;
    }

    std::unique_ptr<Unit[]> block_;
    size_t capacity_ = 0;
    size_t used_ = 0;
};

/// UTF-16 text, as QString holds it.
using TextBuffer = GrowingBuffer<QChar>;

/// UTF-8 or ASCII bytes, with appends of literals and views.
class ByteBuffer : public GrowingBuffer<char> {
public:
    using GrowingBuffer::GrowingBuffer;
    /// The bytes from `begin`, `count` of them.
    std::string_view view(size_t begin, size_t count) const { return { data() + begin, count }; }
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
        char* at = room(1);
        *at = c;
        commit(at + 1);
        return *this;
    }
    template <size_t N> ByteBuffer& operator<<(const char (&literal)[N]) { return *this += literal; }
    ByteBuffer& operator<<(std::string_view text) { return *this += text; }
    ByteBuffer& operator<<(char c) { return *this += c; }
};

#endif
