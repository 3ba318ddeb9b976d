// TDFLineSource: the lines of a trace file or stream, in the pieces the reader reads.
#ifndef WCET_TDF_TDFLINESOURCE_H
#define WCET_TDF_TDFLINESOURCE_H

#include <QString>

#include <cstdio>
#include <memory>

/// Yields the lines of a file or of an already open stream one after the
/// other, each zero-terminated with its newline (a last line without one as
/// it is). A line longer than `PIECE_SIZE - 1` bytes comes in pieces of at
/// most that many bytes, each counted as a line of its own: what `TDF`
/// dispatches as one record. A zero byte inside a line ends the text a
/// caller sees there; the rest of that line or piece is passed over. Not
/// copyable; one buffer per source.
///
/// The input is read in large blocks from the stream's descriptor (a file
/// shorter than a block in one piece of its size) and each line is handed
/// out where it lies in the block. A stream given to the
/// source is read from where it stands; it is left wherever the reading
/// stopped, which may be past the last line handed out.
class TDFLineSource {
public:
    /// Bytes of the piece buffer, terminating zero included: no line handed
    /// out is longer than `PIECE_SIZE - 1` bytes.
    static const int PIECE_SIZE = 64000;

    /// A source over the file `fileName` (converted to the local 8-bit
    /// encoding), opened for reading; `isOpen` tells whether that worked.
    /// The file is closed with the source.
    explicit TDFLineSource(const QString& fileName);
    /// A source over `stream`, already open (standard input, for example);
    /// the stream stays open and is not owned.
    explicit TDFLineSource(std::FILE* stream);
    ~TDFLineSource();
    TDFLineSource(const TDFLineSource&) = delete;
    TDFLineSource& operator=(const TDFLineSource&) = delete;

    /// False when the file could not be opened (or the stream given was
    /// null): such a source yields no line.
    bool isOpen() const { return stream_ != nullptr; }
    /// The next line or piece, valid until the next call; null at the end of
    /// the input (or on a read error).
    const char* next();
    /// The number of the line last handed out, 1 for the first; 0 before any.
    unsigned long lineNumber() const { return line_number_; }
    /// The byte offset in the input after the line last handed out, or -1
    /// when the input tells no position (a pipe).
    long long position() const;

private:
    void start();
    bool fill();
    void growToBlock();

    std::FILE* stream_;
    bool owns_stream_;
    unsigned long line_number_ = 0;
    /// Offset of the input's first byte read, -1 when it cannot seek.
    long long start_offset_ = -1;
    /// Bytes handed out so far, the last line included.
    long long consumed_ = 0;
    std::unique_ptr<char[]> buffer_;
    /// Bytes `buffer_` holds of the input at most, the terminating zero's
    /// byte not included: a block, or less for a short file.
    size_t capacity_ = 0;
    /// The bytes read and not yet handed out: [begin_, end_) in `buffer_`.
    char* begin_ = nullptr;
    char* end_ = nullptr;
    /// The byte the last line's terminating zero covers, put back before the
    /// next line is looked for.
    char covered_ = '\0';
    bool at_end_ = false;
};

#endif
