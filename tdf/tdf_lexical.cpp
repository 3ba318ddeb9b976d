// Lexical primitives of trace records: white space, numbers and quoted strings.
#include "tdf.h"

#include "tdf_diagnostics.h"
#include "tdf_recentstrings.h"

#include <QTextCodec>

#include <cstring>

using namespace tdfrecords;

namespace {

// Diagnostics of malformed numbers, all in context "Error".
const char BAD_NUMBER[] = QT_TRANSLATE_NOOP("Error", "bad number");
const char NUMBER_OVERFLOW[] = QT_TRANSLATE_NOOP("Error", "number overflow");
const char HEX_WITHOUT_H[] = QT_TRANSLATE_NOOP("Error", "hexadecimal number must be terminated by 'h'");
const char HEX_OVERFLOW[] = QT_TRANSLATE_NOOP("Error", "32 bits number overflow");

const int MAX_DIGITS = TDF::MAX_NUMBER_DIGITS;
// Hexadecimal numbers hold 32 bits.
const int MAX_HEX_DIGITS = 8;

// The value of a hexadecimal letter or decimal digit, or -1.
int digitValue(char c, bool* isLetter)
{
    *isLetter = false;
    if (c >= '0' && c <= '9')
        return c - '0';
    *isLetter = true;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length in code units of the quoted content at the start of the
// zero-terminated `text`: the characters up to the first double quote not
// escaped by a backslash, where a backslash escapes whatever follows it. -1
// when there is no such quote. This is the match of the pattern
// ([^\\"]|\\.)*" anchored at the start, found by one forward scan that
// stops at the quote.
template <class Char> long closingQuote(const Char* text)
{
    for (long i = 0; text[i] != Char(0); ++i) {
        if (text[i] == Char('"'))
            return i;
        if (text[i] == Char('\\') && text[++i] == Char(0))
            return -1;
    }
    return -1;
}

// Removes the escaping backslashes from `text`, keeping the character after
// each: the runs between two backslashes move whole, found by Qt's vectorised
// search, rather than a character at a time (long notes quote words).
void removeEscapes(QString& text)
{
    int at = text.indexOf(QLatin1Char('\\'));
    if (at < 0)
        return;
    QChar* data = text.data();
    const int length = text.size();
    int out = at;
    // The search reads only past the escaped character, beyond every write.
    while (at >= 0 && at + 1 < length) {
        const int kept = at + 1;
        at = text.indexOf(QLatin1Char('\\'), kept + 1);
        const int end = at < 0 ? length : at;
        std::memmove(data + out, data + kept, size_t(end - kept) * sizeof(QChar));
        out += end - kept;
    }
    // A backslash that ends the text escapes nothing and stays.
    if (at >= 0)
        data[out++] = data[at];
    text.truncate(out);
}

// The text of a string as the reader gives it, from its decoded content:
// the escaping backslashes removed, and two adjacent quotes an empty string,
// which callers tell from a missing one.
void decodeText(QString& value)
{
    removeEscapes(value);
    if (value.isNull())
        value = QLatin1String("");
}

// Moves the cursor to `next`, just past a string's closing quote, and past
// the separator after it, if any; true, for a string read.
bool finishString(char** cursor, char* next)
{
    if (*next != '\0')
        ++next;
    *cursor = next;
    return true;
}

// Every form of number under the full rules of `TDF::readNumber`, its
// malformations reported through `reader`.
bool readAnyNumber(TDF& reader, char** cursor, unsigned long* value)
{
    char* at = *cursor;
    char* const start = at;
    unsigned long digits[MAX_DIGITS];
    int stored = 0;
    int leadingZeros = 0;
    bool letterStored = false;
    bool hMode = false;
    bool hFirst = false;
    unsigned long accumulator = 0;

    for (;;) {
        const char c = *at;
        bool isLetter;
        const int digit = digitValue(c, &isLetter);
        if (digit >= 0) {
            // Digits after a closing h, as in 1h2, have no meaning.
            if (hMode && !hFirst) {
                *cursor = at;
                reader.error(BAD_NUMBER);
                return false;
            }
            if (!isLetter && digit == 0 && stored == 0 && !hMode) {
                ++leadingZeros;
            } else {
                if (stored == MAX_DIGITS) {
                    *cursor = at;
                    reader.error(NUMBER_OVERFLOW);
                    return false;
                }
                if (hMode) {
                    accumulator += static_cast<unsigned long>(digit) << (4 * stored);
                    ++stored;
                } else {
                    digits[stored++] = static_cast<unsigned long>(digit);
                    if (isLetter)
                        letterStored = true;
                }
            }
            ++at;
            continue;
        }
        if (c == 'h' || c == 'H') {
            if (hMode) {
                *cursor = at;
                reader.error(BAD_NUMBER);
                return false;
            }
            hMode = true;
            hFirst = at == start;
            letterStored = false;
            ++at;
            continue;
        }
        if (reader.isWhite(c)) {
            ++at;
            break;
        }
        if (c == '\0') {
            if (at == start)
                return false;
            break;
        }
        if (at == start)
            return false;
        *cursor = at;
        reader.error(BAD_NUMBER);
        return false;
    }
    *cursor = at;

    if (letterStored) {
        reader.error(HEX_WITHOUT_H);
        return false;
    }
    unsigned long result = 0;
    if (hMode) {
        if (stored > MAX_HEX_DIGITS) {
            reader.error(HEX_OVERFLOW);
            return false;
        }
        if (hFirst) {
            result = accumulator;
        } else {
            for (int i = 0; i < stored; ++i)
                result = result * 16 + digits[i];
        }
    } else {
        for (int i = 0; i < stored; ++i)
            result = result * 10 + digits[i];
    }
    *value = result;
    return stored > 0 || leadingZeros > 0;
}

} // namespace

bool TDF::readOtherNumber(char** cursor, unsigned long* value)
{
    if (!cursor || !*cursor) {
        *value = 0;
        return false;
    }
    // The end of the line starts no number, and moves nothing.
    if (**cursor == '\0')
        return false;
    return readAnyNumber(*this, cursor, value);
}

bool TDF::readString(char** cursor, QString& value, bool optional)
{
    value = QString();
    if (!cursor || !*cursor)
        return false;
    char* quote = *cursor;
    if (*quote != '"')
        return optional;
    const char* text = quote + 1;

    if (!text_codec_) {
        // In UTF-8 a quote or a backslash byte is always that character, so
        // the raw bytes can be scanned; the decoded text has the same match.
        const long end = closingQuote(text);
        if (end < 0)
            return false;
        if (const QString* recent = recent_strings_->find(text, end)) {
            value = *recent;
        } else {
            value = QString::fromUtf8(text, static_cast<int>(end));
            decodeText(value);
            recent_strings_->keep(text, end, value);
        }
        return finishString(cursor, quote + 1 + end + 1);
    }

    // Other codecs may use those byte values inside multi-byte characters:
    // scan the decoded text and measure the match in the codec's bytes.
    const long length = static_cast<long>(std::strlen(text));
    const QString decoded = text_codec_->toUnicode(text, static_cast<int>(length));
    const long end = closingQuote(decoded.constData());
    if (end < 0)
        return false;
    value = decoded.left(static_cast<int>(end));
    decodeText(value);
    // Bytes of the content and the closing quote; a codec that does not
    // round-trip must not carry the cursor past the line.
    long consumed = text_codec_->fromUnicode(decoded.constData(), static_cast<int>(end + 1)).size();
    if (consumed > length)
        consumed = length;
    return finishString(cursor, quote + 1 + consumed);
}
