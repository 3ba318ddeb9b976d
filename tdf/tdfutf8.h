// UTF-16 text encoded as UTF-8 straight into a byte buffer, with a hook for ASCII and for lone surrogates.
#ifndef WCET_TDF_TDFUTF8_H
#define WCET_TDF_TDFUTF8_H

#include <QtGlobal>

#include <cstdint>
#include <cstring>

/// The most bytes one UTF-16 unit becomes in UTF-8 (a pair of surrogates, two units, becomes four).
const size_t TDF_UTF8_PER_UNIT = 3;

/// Whether the four UTF-16 units from `src` on are all printable ASCII
/// other than `"` and `\`, which no form of text escapes: four units looked
/// at as one 64-bit word, lane by lane.
inline bool tdfPlainAsciiQuad(const ushort* src)
{
    const uint64_t ones = 0x0001000100010001ULL;
    uint64_t w;
    std::memcpy(&w, src, sizeof w);
    // Each lane below 0x80, and at 0x20 or more (adding 0x60 then reaches 0x80).
    if ((w & (0xff80 * ones)) != 0 || ((w + 0x60 * ones) & (0x80 * ones)) != 0x80 * ones)
        return false;
    // No lane equal to `c`: no lane of w ^ c is zero.
    auto without = [&](uint64_t c) {
        const uint64_t v = w ^ (c * ones);
        return ((v - ones) & ~v & (0x8000 * ones)) == 0;
    };
    return without('"') && without('\\');
}

/// Writes the UTF-16 text [src, end) to `out` as UTF-8, each ASCII unit
/// through `ascii` (which may escape it; printable ASCII other than `"` and
/// `\` it must keep as it is) and each unpaired surrogate through `lone`;
/// returns the end of what it wrote. The caller makes room.
template <typename Ascii, typename Lone>
char* tdfEncodeUtf8(const ushort* src, const ushort* end, char* out, Ascii ascii, Lone lone)
{
    while (src != end) {
        // Long texts are mostly plain ASCII: four units at a time.
        while (end - src >= 4 && tdfPlainAsciiQuad(src)) {
            out[0] = char(src[0]);
            out[1] = char(src[1]);
            out[2] = char(src[2]);
            out[3] = char(src[3]);
            out += 4;
            src += 4;
        }
        if (src == end)
            break;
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
