// The lexical primitives: white space, the three number forms, quoted strings.
#include "reader_support.h"

#include <QElapsedTimer>
#include <QRegExp>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace readertest;

namespace {

// A reader without configurations, its diagnostics caught; primitives are
// called directly, before any line, so reports carry no line number.
class LexicalTest : public ::testing::Test {
protected:
    // Declared before the reader, so it is built first and destroyed last, and stands ready for as
    // long as the reader exists.
    ReportCatcher reports;
    TDF reader { nullptr };
};

// One call of readNumber: the input line and the four things it must leave behind, namely result,
// stored value, cursor and report.
struct NumberRow {
    // Becomes part of the test's name, so gtest needs it unique within the table and made of
    // letters, digits and underscores.
    const char* name;
    const char* input;
    bool ok;
    unsigned long value; // expected value; for failures, what `value` holds afterwards
    const char* rest; // the text left at the cursor
    const char* report; // the diagnostic, "" for none
};

// A start value that no row expects as a parsed number, so a failure that stores nothing can be
// told from one that stores 0.
const unsigned long UNTOUCHED = 4242;

// The two hexadecimal forms weigh their digits in opposite order. With the suffix the highest
// digit comes first, so "10h" is 16; with the prefix the lowest comes first, so "h10" is 1 + 0*16
// = 1 and "h01" is 0 + 1*16 = 16. Leading zeros don't count against a decimal number's ten digits,
// but after a prefix they do, so "h000000001" overflows with nine. Failures differ too: leading
// white space or a lone "h" stores 0 silently, a character that starts no number changes nothing,
// and a malformed number is reported and leaves the value alone.
const NumberRow NUMBER_ROWS[] = {
    { "Zero", "0", true, 0, "", "" },
    { "LeadingZeros", "007 x", true, 7, "x", "" },
    { "TenDigits", "9999999999", true, 9999999999UL, "", "" },
    { "TenDigitsAfterZeros", "0009999999999", true, 9999999999UL, "", "" },
    { "ElevenDigits", "12345678901", false, UNTOUCHED, "1", "<tdf>:number overflow\n" },
    { "SuffixLower", "ffh", true, 255, "", "" },
    { "SuffixUpper", "FFH", true, 255, "", "" },
    { "SuffixLeadingZero", "0ffh", true, 255, "", "" },
    { "SuffixTwoLeadingZeros", "00ffh", true, 255, "", "" },
    { "SuffixDigitsOnly", "10h", true, 16, "", "" },
    { "SuffixEightDigits", "FFFFFFFFh", true, 4294967295UL, "", "" },
    { "SuffixNineDigits", "123456789h", false, UNTOUCHED, "", "<tdf>:32 bits number overflow\n" },
    { "ZeroSuffix", "0h", true, 0, "", "" },
    { "PrefixHff", "hff", true, 255, "", "" },
    { "PrefixLowDigitFirst", "h10", true, 1, "", "" },
    { "PrefixZeroCounts", "h01", true, 16, "", "" },
    { "PrefixEightDigits", "hFFFFFFFF", true, 4294967295UL, "", "" },
    { "PrefixNineDigits", "h000000001", false, UNTOUCHED, "", "<tdf>:32 bits number overflow\n" },
    { "PrefixElevenDigits", "h12345678901", false, UNTOUCHED, "1", "<tdf>:number overflow\n" },
    { "LoneH", "h", false, 0, "", "" },
    { "LoneHThenSpace", "h 5", false, 0, "5", "" },
    { "LettersWithoutH", "ff", false, UNTOUCHED, "", "<tdf>:hexadecimal number must be terminated by 'h'\n" },
    { "DigitsAfterSuffixH", "1h2", false, UNTOUCHED, "2", "<tdf>:bad number\n" },
    { "SecondH", "hh", false, UNTOUCHED, "h", "<tdf>:bad number\n" },
    { "Comma", "12,3", false, UNTOUCHED, ",3", "<tdf>:bad number\n" },
    { "ZeroComma", "0,", false, UNTOUCHED, ",", "<tdf>:bad number\n" },
    { "OtherLetterFirst", "x12", false, UNTOUCHED, "x12", "" },
    { "QuoteFirst", "\"a\"", false, UNTOUCHED, "\"a\"", "" },
    { "EmptyLine", "", false, UNTOUCHED, "", "" },
    { "WhiteFirst", " 5", false, 0, "5", "" },
    { "NewlineFirst", "\n", false, 0, "", "" },
    { "EndsAtLineEnd", "12", true, 12, "", "" },
    { "ConsumesOneNewline", "12\n", true, 12, "", "" },
    { "ConsumesOneTab", "12\t\t3", true, 12, "\t3", "" },
    { "CarriageReturnIsWhite", "12\r\n", true, 12, "\n", "" },
    { "FormFeedIsNotWhite", "12\f", false, UNTOUCHED, "\f", "<tdf>:bad number\n" },
};

// LexicalTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class NumberTest : public LexicalTest, public ::testing::WithParamInterface<NumberRow> { };

TEST_P(NumberTest, ReadsFormAndMovesCursor)
{
    const NumberRow& row = GetParam();
    std::string line = row.input;
    // The cursor must be writable and points into the local copy, which has to outlive it. For the
    // empty row, &line[0] is the string's terminating zero.
    char* cursor = &line[0];
    unsigned long value = UNTOUCHED;
    EXPECT_EQ(reader.readNumber(&cursor, &value), row.ok);
    EXPECT_EQ(value, row.value);
    // The comparison runs to the terminating zero and so pins the exact byte where the cursor
    // stopped: "12\t\t3" must leave "\t3", with one separator consumed and not two.
    EXPECT_STREQ(cursor, row.rest);
    EXPECT_EQ(reports.text(), row.report);
}

INSTANTIATE_TEST_SUITE_P(Forms, NumberTest, ::testing::ValuesIn(NUMBER_ROWS),
    [](const ::testing::TestParamInfo<NumberRow>& info) { return info.param.name; });

// Both kinds of null, no cursor at all and a cursor that points nowhere, fail and store 0, unlike
// malformed text, which leaves the value as it was.
TEST_F(LexicalTest, NullCursorStoresZero)
{
    unsigned long value = UNTOUCHED;
    EXPECT_FALSE(reader.readNumber(nullptr, &value));
    EXPECT_EQ(value, 0u);
    char* cursor = nullptr;
    // Set again because the first call stored 0; without this the last check would pass even if
    // the second call stored nothing.
    value = UNTOUCHED;
    EXPECT_FALSE(reader.readNumber(&cursor, &value));
    EXPECT_EQ(value, 0u);
}

// A successful read swallows one separator. With two spaces after the 1, the next read meets the
// second space, consumes it, stores 0 and fails, and the read after that gets the 2.
TEST_F(LexicalTest, SecondNumberSeenOnlyAfterOneSeparator)
{
    std::string line = "1  2";
    char* cursor = &line[0];
    unsigned long value;
    ASSERT_TRUE(reader.readNumber(&cursor, &value));
    EXPECT_STREQ(cursor, " 2");
    EXPECT_FALSE(reader.readNumber(&cursor, &value));
    EXPECT_EQ(value, 0u);
    EXPECT_STREQ(cursor, "2");
    ASSERT_TRUE(reader.readNumber(&cursor, &value));
    EXPECT_EQ(value, 2u);

    // The same line again, now with readWhite between the numbers, which is how a caller copes
    // with separators of any length. The cursor is taken anew because the assignment may move the
    // string's buffer.
    line = "1  2";
    cursor = &line[0];
    reader.readNumber(&cursor, &value);
    reader.readWhite(&cursor);
    ASSERT_TRUE(reader.readNumber(&cursor, &value));
    EXPECT_EQ(value, 2u);
    // Covers the failed read above as well: stopping at white space is not worth a diagnostic.
    EXPECT_EQ(reports.text(), "");
}

TEST_F(LexicalTest, WhiteSpaceIsFourCharacters)
{
    for (char c : { ' ', '\t', '\r', '\n' })
        EXPECT_TRUE(reader.isWhite(c)) << int(c);
    // The terminating zero must not count as white, or readWhite would run past the end of the
    // line.
    for (char c : { '\0', '\f', '\v', 'a', '"' })
        EXPECT_FALSE(reader.isWhite(c)) << int(c);

    // A run of all four characters is skipped in one call, and the form feed after it stops the
    // scan.
    std::string line = " \t\r\n\fx";
    char* cursor = &line[0];
    reader.readWhite(&cursor);
    EXPECT_STREQ(cursor, "\fx");
    line = "  ";
    cursor = &line[0];
    reader.readWhite(&cursor);
    EXPECT_EQ(*cursor, '\0');
    // Has no result to check: the call just has to return when given no cursor.
    reader.readWhite(nullptr);
}

struct StringRow {
    const char* name;
    const char* input;
    // Matters when no quote stands at the cursor: "12" then gives true with a null string if
    // optional and false if not. An opened but unclosed string fails either way.
    bool optional;
    bool ok;
    const char* value; // null for a null string
    const char* rest;
};

// The byte after the closing quote is skipped whatever it is, so "x"yz leaves z. Escapes are
// paired from the left, and a backslash just yields the character after it, so \n gives the letter
// n. On failure the cursor stays on the opening quote.
const StringRow STRING_ROWS[] = {
    { "Plain", "\"abc\" 12", false, true, "abc", "12" },
    { "EscapedQuote", "\"a\\\"b\" x", false, true, "a\"b", "x" },
    { "EscapedBackslash", "\"a\\\\\" x", false, true, "a\\", "x" },
    { "BackslashLetterIsLetter", "\"a\\nb\"", false, true, "anb", "" },
    { "Empty", "\"\" 1", false, true, "", "1" },
    { "EmptyAtEnd", "\"\"", false, true, "", "" },
    { "ClosingQuoteLast", "\"abc\"", false, true, "abc", "" },
    { "SeparatorNotWhite", "\"x\"yz", false, true, "x", "z" },
    { "NewlineSeparator", "\"x\"\n", false, true, "x", "" },
    { "InnerSpaces", "\" a b \" c", false, true, " a b ", "c" },
    { "Utf8", "\"\xc3\xa9t\xc3\xa9\" 1", false, true, "\xc3\xa9t\xc3\xa9", "1" },
    { "NoQuoteOptional", "12", true, true, nullptr, "12" },
    { "NoQuoteRequired", "12", false, false, nullptr, "12" },
    { "EmptyLineOptional", "", true, true, nullptr, "" },
    { "Unterminated", "\"abc", false, false, nullptr, "\"abc" },
    { "UnterminatedOptional", "\"abc", true, false, nullptr, "\"abc" },
    { "OnlyEscapedQuote", "\"abc\\\"", false, false, nullptr, "\"abc\\\"" },
    { "TrailingBackslash", "\"abc\\", false, false, nullptr, "\"abc\\" },
    { "QuoteAfterEscapedPair", "\"\\\\\" x", false, true, "\\", "x" },
    { "EscapedBackslashThenEscapedQuote", "\"\\\\\\\"\" x", false, true, "\\\"", "x" },
    { "EscapesBetweenRuns", "\"ab\\\"cd\\\\ef\\\"g\" x", false, true, "ab\"cd\\ef\"g", "x" },
    { "EscapesFirstAndLast", "\"\\\"mid dle\\\"\" x", false, true, "\"mid dle\"", "x" },
    { "EscapedMultibyteLetter", "\"\\\xc3\xa9\" x", false, true, "\xc3\xa9", "x" },
    { "QuoteInsideLaterField", "\"a\" \"b\"", false, true, "a", "\"b\"" },
};

class StringTest : public LexicalTest, public ::testing::WithParamInterface<StringRow> { };

TEST_P(StringTest, ReadsStringAndMovesCursor)
{
    const StringRow& row = GetParam();
    std::string line = row.input;
    char* cursor = &line[0];
    // Starts non-empty, so that the null rows prove the call cleared the old text and did not
    // merely leave it.
    QString value = "previous";
    EXPECT_EQ(reader.readString(&cursor, value, row.optional), row.ok);
    // Null needs its own check, because QString's == treats a null and an empty string as equal.
    if (row.value) {
        EXPECT_EQ(quoted(value), quoted(QString::fromUtf8(row.value)));
    } else {
        EXPECT_TRUE(value.isNull()) << quoted(value);
    }
    EXPECT_STREQ(cursor, row.rest);
    EXPECT_EQ(reports.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Forms, StringTest, ::testing::ValuesIn(STRING_ROWS),
    [](const ::testing::TestParamInfo<StringRow>& info) { return info.param.name; });

// What the quoted-string rule gives for `line` (which starts with a quote),
// taken literally: the pattern ([^\\"]|\\.)*" searched in the decoded rest of
// the line must match at its start; the cursor moves past the match's bytes,
// the opening quote and one separator; escapes are removed. -1: no string.
long patternString(const std::string& line, QString* value)
{
    const QString rest = QString::fromUtf8(line.c_str() + 1);
    // In QRegExp the dot matches a newline too, so a backslash followed by a newline is an
    // ordinary escape here.
    QRegExp pattern("([^\\\\\"]|\\\\.)*\"");
    // indexIn searches the whole text, so a match further on has to be refused. For the rest \"
    // the quote is found at index 1, but it is escaped and closes nothing.
    if (pattern.indexIn(rest) != 0)
        return -1;
    const QString match = pattern.cap(0);
    *value = QLatin1String("");
    // Stops before the last character, the closing quote. Stepping over a backslash stays in range
    // because the pattern accepts one only together with the character after it.
    for (int i = 0; i < match.size() - 1; ++i) {
        if (match[i] == QLatin1Char('\\'))
            ++i;
        *value += match[i];
    }
    // Encoding the match again gives its length in the line because the test's lines are valid
    // UTF-8. The 2 stands for the opening quote and the separator.
    const long moved = match.toUtf8().size() + 2;
    // With the closing quote last there is no separator to skip: for a line of two quotes, 1 + 2 =
    // 3 is cut to its size, 2.
    return std::min<long>(moved, static_cast<long>(line.size()));
}

TEST_F(LexicalTest, StringScanAgreesWithThePatternOnEveryShortLine)
{
    // Every line of up to six symbols after the opening quote, over the
    // characters that matter to the rule, a newline and a two-byte UTF-8 letter.
    const char* const symbols[] = { "\"", "\\", "a", " ", "\n", "\xc3\xa9" };
    std::vector<std::string> lines { "\"" };
    // Grows the list one length at a time: each pass extends the lines the previous pass added,
    // [from, to), by every symbol. That makes 1 + 6 + 36 + ... + 6^6 = 55987 lines.
    for (size_t from = 0, length = 0; length < 6; ++length) {
        // Fixed before the loop, since push_back makes the list longer while it is being walked.
        const size_t to = lines.size();
        for (size_t i = from; i < to; ++i)
            for (const char* symbol : symbols)
                lines.push_back(lines[i] + symbol);
        from = to;
    }
    int disagreements = 0;
    for (const std::string& input : lines) {
        QString expected;
        const long moved = patternString(input, &expected);
        std::string line = input;
        char* cursor = &line[0];
        QString value;
        const bool ok = reader.readString(&cursor, value, false);
        // On success both the text and the distance moved must agree; on failure the value must be
        // null and the cursor unmoved. A string that was read is non-null even when empty.
        const bool same = ok == (moved >= 0) && (!ok || (value == expected && cursor - &line[0] == moved))
            && value.isNull() == !ok && (ok || cursor == &line[0]);
        EXPECT_TRUE(same) << "line [" << input << "]";
        // Five reported disagreements are enough; a broken scan could otherwise print thousands of
        // lines.
        if (!same && ++disagreements == 5)
            break;
    }
    EXPECT_EQ(reports.text(), "");
}

// Strings read again share their text with the earlier read: each still
// gets the text of its own bytes, whatever was read between (enough other
// strings to take every slot of the recent ones), and changing one copy
// leaves the others as they were.
TEST_F(LexicalTest, RepeatedStringsKeepTheirOwnTexts)
{
    const std::string longText(60, 'x');
    // The first two inputs differ in bytes but give the same text, while the last differs from the
    // first by an escaped quote that belongs to its text.
    std::vector<std::pair<std::string, QString>> inputs {
        { "\"named\"", "named" },
        { "\"na\\med\"", "named" },
        { "\"\"", "" },
        { "\"" + longText + "\"", QString::fromStdString(longText) },
        { "\"\\\"named\"", "\"named" },
    };
    // 150 different notes, each listed twice, so they also repeat within a round.
    for (int i = 0; i < 300; ++i)
        inputs.push_back({ "\"note " + std::to_string(i % 150) + "\"", QString("note %1").arg(i % 150) });
    std::vector<QString> values;
    for (int round = 0; round < 2; ++round) {
        for (const auto& input : inputs) {
            // This buffer dies at the end of the pass while the values live on, so a kept text
            // must not depend on it.
            std::string line = input.first + " 1";
            char* cursor = &line[0];
            QString value;
            ASSERT_TRUE(reader.readString(&cursor, value, false)) << input.first;
            EXPECT_EQ(value, input.second) << input.first;
            EXPECT_FALSE(value.isNull()) << input.first;
            EXPECT_STREQ(cursor, "1");
            values.push_back(value);
        }
    }
    // Appending must detach this copy first. The entry at inputs.size() is the second round's read
    // of the same first input and has to stay "named".
    values[0].append(QLatin1String(" changed"));
    EXPECT_EQ(values[inputs.size()], "named");
    EXPECT_EQ(values[0], "named changed");
    EXPECT_EQ(reports.text(), "");
}

// Fails even though the string is optional, unlike an empty line, where an optional string gives
// true.
TEST_F(LexicalTest, NullCursorReadsNoString)
{
    QString value = "previous";
    EXPECT_FALSE(reader.readString(nullptr, value, true));
    EXPECT_TRUE(value.isNull());
}

TEST_F(LexicalTest, MalformedUtf8NeverCarriesCursorPastLine)
{
    // Bytes that decode to replacement characters must not change how far
    // the cursor moves: it is measured in the line's own bytes.
    std::string line = "\"\xff\xfe\xc3\" 7";
    char* cursor = &line[0];
    QString value;
    ASSERT_TRUE(reader.readString(&cursor, value, false));
    // One replacement character for each bad byte. Encoded back to UTF-8 they would take 9 bytes
    // instead of 3, which is more than the whole 7-byte line.
    EXPECT_EQ(value.size(), 3);
    EXPECT_STREQ(cursor, "7");
}

TEST_F(LexicalTest, CodecDecodesAndMeasuresInItsBytes)
{
    reader.text_codec_ = QTextCodec::codecForName("ISO-8859-1");
    ASSERT_TRUE(reader.text_codec_);
    // Each accented letter is one byte here but two in UTF-8, so measuring the text as UTF-8 would
    // move the cursor two bytes too far.
    std::string line = "\"\xe9t\xe9\" 3";
    char* cursor = &line[0];
    QString value;
    ASSERT_TRUE(reader.readString(&cursor, value, false));
    EXPECT_EQ(value, QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    EXPECT_STREQ(cursor, "3");
}

TEST_F(LexicalTest, CodecWhoseTrailBytesLookLikeBackslash)
{
    // In Shift_JIS the katakana "so" is 0x83 0x5C: its second byte is a
    // backslash in ASCII, yet it escapes nothing.
    QTextCodec* codec = QTextCodec::codecForName("Shift_JIS");
    // Which codecs exist depends on how Qt was built, so a missing one skips the test.
    if (!codec)
        GTEST_SKIP() << "no Shift_JIS codec";
    reader.text_codec_ = codec;
    // A scan by bytes would pair the 0x5C with the quote after it and find no closing quote.
    std::string line = "\"\x83\x5c\" 4";
    char* cursor = &line[0];
    QString value;
    ASSERT_TRUE(reader.readString(&cursor, value, false));
    EXPECT_EQ(value, QString(QChar(0x30BD)));
    EXPECT_STREQ(cursor, "4");
}

TEST_F(LexicalTest, LongLinesScanInLinearTime)
{
    // A line as long as the read buffer allows, made of escapes with no
    // closing quote, and one that closes at its very end.
    std::string line = "\"";
    // Adds two bytes at a time to the opening quote and ends at 63991 bytes, which is 31995
    // escaped quotes.
    while (line.size() < 63990)
        line += "\\\"";
    QElapsedTimer timer;
    timer.start();
    char* cursor = &line[0];
    QString value;
    EXPECT_FALSE(reader.readString(&cursor, value, false));
    EXPECT_EQ(cursor, &line[0]);
    line += "\"";
    // Taken again because the append may have moved the buffer.
    cursor = &line[0];
    ASSERT_TRUE(reader.readString(&cursor, value, false));
    // Without the outer quotes, two bytes make one character: (63992 - 2) / 2 = 31995.
    EXPECT_EQ(value, QString((line.size() - 2) / 2, QChar('"')));
    EXPECT_EQ(*cursor, '\0');
    // One limit for both scans. Starting over at each escape would cost about 31995 * 31995 / 2,
    // some 500 million steps.
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
