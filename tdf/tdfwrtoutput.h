// TDFWriterOutput: the writer's bytes, handed to a stream record by record or to a C file in large pieces.
#ifndef WCET_TDF_TDFWRTOUTPUT_H
#define WCET_TDF_TDFWRTOUTPUT_H

#include "tdfbytebuffer.h"

#include <cstdio>
#include <cstring>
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
    /// A space when `spaced`, then `value` in number form (see `putNumber`).
    void appendNumber(unsigned long value, bool spaced)
    {
        char* out = reserve(NUMBER_ROOM);
        if (spaced)
            *out++ = ' ';
        commit(putNumber(out, value));
    }
    /// The two-letter opcode of a record and its first number fields (a
    /// space and the number form each), at one reservation: most records
    /// hold no more than that.
    void appendRecordStart(const char* opcode, unsigned long first)
    {
        char* out = putOpcode(reserve(2 + NUMBER_ROOM), opcode);
        *out++ = ' ';
        commit(putNumber(out, first));
    }
    void appendRecordStart(const char* opcode, unsigned long first, unsigned long second)
    {
        char* out = putOpcode(reserve(2 + 2 * NUMBER_ROOM), opcode);
        *out++ = ' ';
        out = putNumber(out, first);
        *out++ = ' ';
        commit(putNumber(out, second));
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
    // A space and a number: a 0, 8 digits and h, or 20 decimal digits.
    static constexpr size_t NUMBER_ROOM = 21;

    static char* putOpcode(char* out, const char* opcode)
    {
        std::memcpy(out, opcode, 2);
        return out + 2;
    }
    // Writes `value` at `out`, which has room for NUMBER_ROOM bytes less
    // one, in the number form the reader takes: decimal below 1000000,
    // else lower-case hexadecimal followed by h, with a 0 in front when the
    // first digit is a letter; decimal again from 2^32 on, which the reader
    // takes only in decimal. Returns the end.
    static char* putNumber(char* out, unsigned long value)
    {
        if (value < 1000000UL || value > 0xffffffffUL)
            return tdfWriteDecimal(out, static_cast<unsigned long long>(value));
        const uint32_t hexadecimal = static_cast<uint32_t>(value);
        const int digits = tdfHexadecimalDigits(hexadecimal);
        if (hexadecimal >> (4 * (digits - 1)) >= 10)
            *out++ = '0';
        out = tdfWriteHexadecimal(out, hexadecimal, digits);
        *out++ = 'h';
        return out;
    }

    void handOn();

    std::ostream* stream_ = nullptr;
    FILE* file_ = nullptr;
    bool failed_ = false;
};

#endif
