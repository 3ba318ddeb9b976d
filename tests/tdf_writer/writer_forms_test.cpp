// The writer's value forms and context records: numbers, times, texts, blocks and the current instance.
#include "writer_model_support.h"

#include <climits>

namespace {

using namespace writertest;

struct NumberRow {
    // The name becomes the last part of the test's name, so it must be unique among the rows and
    // made of letters, digits and underscores.
    const char* name;
    unsigned long value;
    const char* written;
};

std::string numberRowName(const ::testing::TestParamInfo<NumberRow>& info) { return info.param.name; }

class NumberForm : public ::testing::TestWithParam<NumberRow> { };

TEST_P(NumberForm, WritesTheValueAsTheReaderReadsIt)
{
    std::ostringstream out;
    TDFWriter writer(out);
    writer.writeHexa(GetParam().value);
    EXPECT_EQ(out.str(), GetParam().written);
}

// The rows sit on both sides of each change of form. Up to 999999 a value is decimal; from 1000000
// it is hexadecimal with a closing "h", and a zero goes in front when the first digit is a letter:
// 10485760 is a00000 in hexadecimal and gives "0a00000h", while 16777216 gives "1000000h" as it
// is. From 4294967296 on the form is decimal again. Those last rows need an unsigned long of 64
// bits.
INSTANTIATE_TEST_SUITE_P(Values, NumberForm,
    ::testing::Values(NumberRow { "Zero", 0, "0" }, NumberRow { "LargestDecimal", 999999, "999999" },
        NumberRow { "SmallestHexadecimal", 1000000, "0f4240h" },
        NumberRow { "DigitFirst", 16777216, "1000000h" },
        NumberRow { "LetterFirstGetsAZero", 10485760, "0a00000h" },
        NumberRow { "Largest32Bits", 0xffffffffUL, "0ffffffffh" },
        NumberRow { "From32BitsOnInDecimal", 0x100000000UL, "4294967296" },
        NumberRow { "LargestDecimalTheReaderTakes", 9999999999UL, "9999999999" }),
    numberRowName);

struct TimeRow {
    const char* name;
    unsigned long long time;
    const char* written;
};

std::string timeRowName(const ::testing::TestParamInfo<TimeRow>& info) { return info.param.name; }

class TimeForm : public ::testing::TestWithParam<TimeRow> { };

TEST_P(TimeForm, WritesOneNumberOrTheTwoHalves)
{
    std::ostringstream out;
    TDFWriter writer(out);
    TDFObject object;
    object.time_ = GetParam().time;
    // Without this switch writeTime writes nothing, as the test of the default below shows.
    writer.setWriteTimes(true);
    writer.writeTime(&object);
    EXPECT_EQ(out.str(), GetParam().written);
}

// A time that fits 32 bits is one number; a larger one is its upper half, then its lower half,
// each in the number form above. 0xa000f4240 splits into 0xa and 0x000f4240, that is 10 and
// 1000000, hence "TM 10 0f4240h". Zero still gets a record.
INSTANTIATE_TEST_SUITE_P(Values, TimeForm,
    ::testing::Values(TimeRow { "Zero", 0, "TM 0\n" }, TimeRow { "Hexadecimal", 1000000, "TM 0f4240h\n" },
        TimeRow { "Largest32Bits", 0xffffffffULL, "TM 0ffffffffh\n" },
        TimeRow { "Exactly32Bits", 0x100000000ULL, "TM 1 0\n" },
        TimeRow { "BothHalvesInNumberForm", 0xa000f4240ULL, "TM 10 0f4240h\n" },
        TimeRow { "Largest64Bits", ULLONG_MAX, "TM 0ffffffffh 0ffffffffh\n" }),
    timeRowName);

TEST(WriterTimes, AreOffUntilSwitchedOn)
{
    std::ostringstream out;
    TDFWriter writer(out);
    TDFObject object;
    object.time_ = 12;
    EXPECT_FALSE(writer.writeTimes());
    writer.writeTime(&object);
    EXPECT_EQ(out.str(), "");
    writer.setWriteTimes(true);
    writer.writeTime(&object);
    // Of the three calls with the same object only the middle one may write, so switching off must
    // take effect as well as switching on.
    writer.setWriteTimes(false);
    writer.writeTime(&object);
    EXPECT_EQ(out.str(), "TM 12\n");
}

struct LinkRow {
    const char* name;
    // Held as a QString, not as a C string, because the rows must tell null from empty and hold
    // NUL and unpaired surrogates.
    QString link;
    const char* written;
};

std::string linkRowName(const ::testing::TestParamInfo<LinkRow>& info) { return info.param.name; }

class QuotedText : public ::testing::TestWithParam<LinkRow> { };

TEST_P(QuotedText, EscapesWhatTheReaderUnescapes)
{
    std::ostringstream out;
    TDFWriter writer(out);
    TDFObject object;
    object.link_ = GetParam().link;
    writer.writeLink(&object);
    EXPECT_EQ(out.str(), GetParam().written);
}

// A null link writes no record, while an empty one writes a record with empty quotes. Line feeds
// and NULs become spaces, which keeps a record on one line.
INSTANTIATE_TEST_SUITE_P(Texts, QuotedText,
    ::testing::Values(LinkRow { "Null", QString(), "" }, LinkRow { "Empty", QStringLiteral(""), "LK \"\"\n" },
        LinkRow { "Plain", QStringLiteral("a.c:12"), "LK \"a.c:12\"\n" },
        LinkRow { "Quote", QStringLiteral("say \"hi\""), "LK \"say \\\"hi\\\"\"\n" },
        LinkRow { "Backslash", QStringLiteral("C:\\dir\\"), "LK \"C:\\\\dir\\\\\"\n" },
        LinkRow { "Utf8", QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "LK \"\xc3\xa9t\xc3\xa9\"\n" },
        LinkRow { "LineFeedBecomesSpace", QStringLiteral("two\nlines"), "LK \"two lines\"\n" },
        LinkRow { "NulBecomesSpace", QString::fromUtf8("a\0b", 3), "LK \"a b\"\n" },
        LinkRow { "SurrogatePair", QString::fromUtf8("\xf0\x9f\x98\x80!"), "LK \"\xf0\x9f\x98\x80!\"\n" },
        // As QString::toUtf8 writes an unpaired surrogate.
        LinkRow { "LoneHighSurrogateAtTheEnd", QString(QChar(0xd800)), "LK \"?\"\n" },
        LinkRow { "LoneLowSurrogate", QString("a") + QChar(0xdc00), "LK \"a?\"\n" },
        LinkRow { "HighSurrogateBeforeALetter", QChar(0xd800) + QString("b"), "LK \"?b\"\n" },
        // Long runs of plain text are taken several units at a time.
        LinkRow { "AmongPlainRuns", QString::fromUtf8("abc\"defgh\\ijklmn\nopq\xc3\xa9rstuvw\x7fxyz"),
            "LK \"abc\\\"defgh\\\\ijklmn opq\xc3\xa9rstuvw\x7fxyz\"\n" }),
    linkRowName);

TEST_F(WriterModel, ChangeInstanceWritesOnlyAChange)
{
    TDFInstance* five = instance(5, si10_);
    // A new writer has no current instance, so null is no change and gives no record. The result
    // tells whether one was written.
    EXPECT_FALSE(writer_.changeInstance(nullptr));
    EXPECT_TRUE(writer_.changeInstance(five));
    EXPECT_FALSE(writer_.changeInstance(five));
    EXPECT_TRUE(writer_.changeInstance(nullptr));
    EXPECT_EQ(out(), "CI 5\nCI 0\n");
}

TEST_F(WriterModel, BlocksAreDeclaredOnceThenSelectedByNumber)
{
    // A block gets its number at its first use, in order of use: "SF" declares it with its
    // identification, and later changes need only "CS" and that number.
    EXPECT_TRUE(writer_.changeDefinitionBlock(a_));
    EXPECT_FALSE(writer_.changeDefinitionBlock(a_));
    EXPECT_TRUE(writer_.changeDefinitionBlock(b_));
    EXPECT_TRUE(writer_.changeDefinitionBlock(a_));
    EXPECT_TRUE(writer_.changeDefinitionBlock(b_));
    EXPECT_EQ(out(), "SF 1 1 2\nSF 2 3 4\nCS 1\nCS 2\n");
}

TEST_F(WriterModel, BlocksThatCannotBeSelectedChangeNothing)
{
    // A block without a configuration is refused, as null is.
    TDFDefinitionBlock* bare = makeBlock(0, 0, nullptr);
    writer_.changeDefinitionBlock(a_);
    EXPECT_FALSE(writer_.changeDefinitionBlock(nullptr));
    EXPECT_FALSE(writer_.changeDefinitionBlock(bare));
    // B still gets number 2, so the refused blocks used up no number.
    EXPECT_TRUE(writer_.changeDefinitionBlock(b_));
    EXPECT_EQ(out(), "SF 1 1 2\nSF 2 3 4\n");
}

TEST_F(WriterModel, BigIdentifiersAreWrittenInDecimal)
{
    // Identifications follow the number form: 4294967296 stays decimal, 1000000 becomes "0f4240h".
    TDFDefinitionBlock* big = makeBlock(0x100000000UL, 1000000, tcf_);
    writer_.changeDefinitionBlock(big);
    EXPECT_EQ(out(), "SF 1 4294967296 0f4240h\n");
}

TEST_F(WriterModel, AStyleBeforeAnyBlockSelectsTheObjectsBlockFirst)
{
    // The message's model lies in block B, so that block is declared. It is the first one used and
    // gets number 1, although B is the fixture's second block.
    TDFMessage* m = message(nullptr, nullptr, sm40_);
    m->style_ = bold_;
    writer_.writeStyle(m);
    EXPECT_EQ(out(), "SF 1 3 4\nST 7\n");
}

TEST_F(WriterModel, AStyleOfAnObjectWithoutBlockUsesTheLastBlockKnown)
{
    // A loop end has no model to take a block from. As long as the writer knows no block either,
    // the style is dropped without a record.
    TDFLoopEnd* end = make<TDFLoopEnd>();
    end->style_ = plain_;
    writer_.writeStyle(end);
    EXPECT_EQ(out(), "");
    writer_.changeDefinitionBlock(b_);
    // A new trace forgets the declarations but not which block was last in use. The next style
    // therefore declares B again, with numbers starting over at 1, before its "ST".
    writer_.write(make<TDFNewTrace>());
    writer_.writeStyle(end);
    EXPECT_EQ(out(), "SF 1 3 4\nNT\nSF 1 3 4\nST 1\n");
}

} // namespace
