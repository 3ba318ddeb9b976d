// TDFWriterOutput: the writer's bytes, handed to a stream record by record or to a C file in large pieces.
#ifndef WCET_TDF_TDFWRTOUTPUT_H
#define WCET_TDF_TDFWRTOUTPUT_H

#include "tdfbytebuffer.h"

#include <cstdio>
#include <ostream>

class QString;

/// Where `TDFWriter` puts its records: a buffer that a stream gets at the
/// end of every record, or that a C file gets in pieces of about a megabyte.
class TDFWriterOutput : public TDFByteBuffer {
public:
    /// Hands the bytes to `out` at every `settle`, so that the stream holds
    /// each record as soon as it is complete. The stream's state is not looked at.
    explicit TDFWriterOutput(std::ostream& out);
    /// Writes the bytes to `out` once they fill a piece, and at `flush`.
    explicit TDFWriterOutput(FILE* out);
    /// Hands on what is left.
    ~TDFWriterOutput();

    /// `text` as UTF-8 with `"` and `\` escaped by a backslash, and a line
    /// feed or a NUL character as a space (a record is one line of a C
    /// string); a lone surrogate as "?", as QString::toUtf8 writes it.
    void appendEscaped(const QString& text);
    /// A space when `spaced`, then `value` in the number form the reader
    /// takes: decimal below 1000000, else lower-case hexadecimal followed by
    /// h, with a 0 in front when the first digit is a letter; decimal again
    /// from 2^32 on, which the reader takes only in decimal.
    void appendNumber(unsigned long value, bool spaced)
    {
        // A space, a 0, 8 digits and h, or a space and 20 decimal digits.
        char* out = reserve(21);
        if (spaced)
            *out++ = ' ';
        if (value < 1000000UL || value > 0xffffffffUL) {
            commit(tdfWriteDecimal(out, static_cast<unsigned long long>(value)));
            return;
        }
        const uint32_t hexadecimal = static_cast<uint32_t>(value);
        const int digits = tdfHexadecimalDigits(hexadecimal);
        if (hexadecimal >> (4 * (digits - 1)) >= 10)
            *out++ = '0';
        out = tdfWriteHexadecimal(out, hexadecimal, digits);
        *out++ = 'h';
        commit(out);
    }
    /// The end of a record, or of a piece written alone: a stream gets the
    /// bytes now, a file once they fill a piece.
    void settle()
    {
        if (stream_ || size() >= FILE_PIECE)
            handOn();
    }
    /// Hands on everything, and flushes a file. False when a write to the
    /// file failed, now or before; always true for a stream.
    bool flush();

private:
    static constexpr size_t FILE_PIECE = 1 << 20;

    void handOn();

    std::ostream* stream_ = nullptr;
    FILE* file_ = nullptr;
    bool failed_ = false;
};

#endif
