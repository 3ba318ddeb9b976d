// UTF-16 text encoded as UTF-8 straight into a byte buffer, with a hook for ASCII and for lone surrogates.
#ifndef WCET_TDF_TDFUTF8_H
#define WCET_TDF_TDFUTF8_H

#include <QtGlobal>

/// The most bytes one UTF-16 unit becomes in UTF-8 (a pair of surrogates, two units, becomes four).
const size_t TDF_UTF8_PER_UNIT = 3;

/// Writes the UTF-16 text [src, end) to `out` as UTF-8, each ASCII unit
/// through `ascii` (which may escape it) and each unpaired surrogate through
/// `lone`; returns the end of what it wrote. The caller makes room.
template <typename Ascii, typename Lone>
char* tdfEncodeUtf8(const ushort* src, const ushort* end, char* out, Ascii ascii, Lone lone)
{
    while (src != end) {
        const unsigned u = *src++;
        if (u < 0x80) {
            out = ascii(out, char(u));
        } else if (u < 0x800) {
            *out++ = char(0xc0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xd800 || u > 0xdfff) {
            *out++ = char(0xe0 | (u >> 12));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        } else if (u < 0xdc00 && src != end && *src >= 0xdc00 && *src <= 0xdfff) {
            const unsigned point = 0x10000 + ((u - 0xd800) << 10) + (*src++ - 0xdc00);
            *out++ = char(0xf0 | (point >> 18));
            *out++ = char(0x80 | ((point >> 12) & 0x3f));
            *out++ = char(0x80 | ((point >> 6) & 0x3f));
            *out++ = char(0x80 | (point & 0x3f));
        } else {
            out = lone(out, u);
        }
    }
    return out;
}

/// An unpaired surrogate as QString::toUtf8 writes it: a question mark.
inline char* tdfUtf8QuestionMark(char* out, unsigned)
{
    *out++ = '?';
    return out;
}

#endif
