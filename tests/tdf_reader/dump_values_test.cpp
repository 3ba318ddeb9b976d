// TDFDump: values of every kind and escape class, laid out byte for byte as Qt's JSON and resource text quote
// them.
#include "reader_support.h"

#include "tdfdump.h"
#include "tdfdumprecord.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace readertest;

namespace {

typedef std::function<void(TDFDumpRecord&)> FieldAdder;

// The dump of one action, with the caller's fields that `add` puts in.
std::string dumpAction(TDFDump::Format format, const FieldAdder& add)
{
    ReaderHarness harness;
    harness.feed("BA \"a\" 0\nEA\n");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TDFDump dump(&out, format);
    dump.add_fields_ = [&](const TDFDump&, TDFObject*, TDFDumpRecord& record) { add(record); };
    EXPECT_TRUE(dump.finishWithTrace(harness.reader));
    EXPECT_EQ(harness.reports(), "");
    return out.data().toStdString();
}

// The text dump of that action starts so; the caller's fields follow.
const std::string ACTION_TEXT = "trace 1\n#0 action time=0 name=\"a\" link=- style=- instance=- ";

// The JSON dump of that action as QJsonDocument lays the whole document out:
// its own fields, the caller's `fields` set over them in their order, then
// its index and kind.
std::string qtActionDocument(const std::vector<std::pair<QString, QJsonValue>>& fields)
{
    QJsonObject action { { "time", 0 }, { "name", "a" }, { "link", QJsonValue() }, { "style", QJsonValue() },
        { "instance", QJsonValue() } };
    for (const auto& field : fields)
        action.insert(field.first, field.second);
    action.insert("index", 0);
    action.insert("kind", "action");
    const QJsonObject root { { "definition_blocks", QJsonArray() },
        { "traces", QJsonArray { QJsonArray { action } } } };
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

QString units(std::initializer_list<ushort> codes)
{
    QString text;
    for (ushort code : codes)
        text += QChar(code);
    return text;
}

QString controlCharacters()
{
    QString text;
    for (ushort code = 0; code < 0x20; ++code)
        text += QChar(code);
    return text + QChar(0x7f);
}

// Each unit that a form may escape or encode, at every place of a run of
// plain text, which the dump takes several units at a time.
QString amongPlainRuns()
{
    QString text;
    for (ushort code : { 0x00, 0x09, 0x0a, 0x1f, 0x20, 0x22, 0x5c, 0x7e, 0x7f, 0x80, 0xe9, 0xd83d })
        for (int place = 0; place < 5; ++place)
            text += QString("plain text").insert(place, QChar(code));
    return text + QChar(0xde00);
}

struct StringRow {
    const char* name;
    QString value;
};

std::string stringRowName(const ::testing::TestParamInfo<StringRow>& info) { return info.param.name; }

const StringRow STRING_ROWS[] = {
    { "Plain", "plain text" },
    { "Empty", "" },
    { "QuotesAndBackslashes", "say \"a\\b\" \\\"" },
    { "LineFeedsAndTabs", "one\ntwo\tthree\r\n" },
    { "EveryControlCharacter", controlCharacters() },
    { "LatinAndBmp", QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad") },
    { "OutsideTheBmp", QString::fromUtf8("grin \xf0\x9f\x98\x80 and \xf0\x90\x80\x80") },
    { "NonCharacters", units({ 0xfdd0, 0xfffe, 0xffff }) },
    { "LoneHighSurrogate", units({ 'a', 0xd83d, 'b' }) },
    { "LoneLowSurrogate", units({ 'a', 0xde00, 'b' }) },
    { "HighSurrogateAtTheEnd", units({ 'a', 0xd800 }) },
    { "SurrogatesSwapped", units({ 0xde00, 0xd83d }) },
    { "AmongPlainRuns", amongPlainRuns() },
};

class DumpStringTest : public ::testing::TestWithParam<StringRow> { };

FieldAdder stringFields(const QString& value)
{
    return [value](TDFDumpRecord& record) {
        record.addString("string", value);
        record.addWord("word", value);
    };
}

TEST_P(DumpStringTest, TextQuotesStringsAsResourceTextAndWritesWordsInUtf8)
{
    const QString value = GetParam().value;
    EXPECT_EQ(dumpAction(TDFDump::TEXT, stringFields(value)),
        ACTION_TEXT + "string=" + tdfDumpQuote(value).toUtf8().toStdString()
            + " word=" + value.toUtf8().toStdString() + "\n");
}

TEST_P(DumpStringTest, JsonEscapesAsQt)
{
    const QString value = GetParam().value;
    EXPECT_EQ(dumpAction(TDFDump::JSON, stringFields(value)),
        qtActionDocument({ { "string", value }, { "word", value } }));
}

INSTANTIATE_TEST_SUITE_P(Strings, DumpStringTest, ::testing::ValuesIn(STRING_ROWS), stringRowName);

const unsigned long long LARGEST_EXACT_DOUBLE = 1ULL << 53;

struct NumberRow {
    const char* name;
    FieldAdder add; ///< puts in the field "number"
    const char* text;
    QJsonValue json;
};

std::string numberRowName(const ::testing::TestParamInfo<NumberRow>& info) { return info.param.name; }

// JSON numbers are doubles: unsigned numbers beyond what a double holds
// exactly are strings, signed ones are rounded as Qt rounds them.
const NumberRow NUMBER_ROWS[] = {
    { "UnsignedZero", [](TDFDumpRecord& r) { r.addNumber("number", 0); }, "0", QJsonValue(0) },
    { "UnsignedLargestExact", [](TDFDumpRecord& r) { r.addNumber("number", LARGEST_EXACT_DOUBLE); },
        "9007199254740992", QJsonValue(double(LARGEST_EXACT_DOUBLE)) },
    { "UnsignedBeyondDouble", [](TDFDumpRecord& r) { r.addNumber("number", LARGEST_EXACT_DOUBLE + 1); },
        "9007199254740993", QJsonValue("9007199254740993") },
    { "UnsignedLargest", [](TDFDumpRecord& r) { r.addNumber("number", ULLONG_MAX); }, "18446744073709551615",
        QJsonValue("18446744073709551615") },
    { "SignedNegative", [](TDFDumpRecord& r) { r.addSigned("number", -5); }, "-5", QJsonValue(-5) },
    { "SignedSmallestExact",
        [](TDFDumpRecord& r) { r.addSigned("number", -static_cast<long long>(LARGEST_EXACT_DOUBLE)); },
        "-9007199254740992", QJsonValue(-double(LARGEST_EXACT_DOUBLE)) },
    { "SignedBeyondDouble",
        [](TDFDumpRecord& r) { r.addSigned("number", static_cast<long long>(LARGEST_EXACT_DOUBLE) + 3); },
        "9007199254740995", QJsonValue(double(LARGEST_EXACT_DOUBLE + 3)) },
    { "SignedLargest", [](TDFDumpRecord& r) { r.addSigned("number", LLONG_MAX); }, "9223372036854775807",
        QJsonValue(double(LLONG_MAX)) },
    { "SignedSmallest", [](TDFDumpRecord& r) { r.addSigned("number", LLONG_MIN); }, "-9223372036854775808",
        QJsonValue(double(LLONG_MIN)) },
};

class DumpNumberTest : public ::testing::TestWithParam<NumberRow> { };

TEST_P(DumpNumberTest, TextIsDecimal)
{
    EXPECT_EQ(dumpAction(TDFDump::TEXT, GetParam().add),
        ACTION_TEXT + "number=" + std::string(GetParam().text) + "\n");
}

TEST_P(DumpNumberTest, JsonIsAsQtLaysTheValueOut)
{
    EXPECT_EQ(dumpAction(TDFDump::JSON, GetParam().add), qtActionDocument({ { "number", GetParam().json } }));
}

INSTANTIATE_TEST_SUITE_P(Numbers, DumpNumberTest, ::testing::ValuesIn(NUMBER_ROWS), numberRowName);

// Every other kind of field, and keys that repeat: the text shows each field
// in its order, JSON sorts the keys and keeps the last of equal ones, and its
// own index and kind win over a caller's.
void otherFields(TDFDumpRecord& record)
{
    record.addNumber("time", 7);
    record.addWord("kind", "mine");
    record.addRefs("none", QVector<int>());
    record.addRefs("refs", QVector<int> { -1, 0, 3 });
    record.addBool("yes", true);
    record.addBool("no", false);
    record.addNull("nothing");
    record.addRef("self", 0);
    record.addRef("nobody", -1);
    record.addStaticRef("unknown_block", -1, 5);
    record.addStaticRef("static", 3, 4);
    record.addString("absent", QString());
    record.addNumber("time", 8);
    record.addSigned("index", 9);
}

TEST(DumpFields, TextShowsEveryFieldInItsOrder)
{
    EXPECT_EQ(dumpAction(TDFDump::TEXT, otherFields),
        ACTION_TEXT
            + "time=7 kind=mine none=[] refs=[world,#0,#3] yes=yes no=no nothing=- self=#0 nobody=- "
              "unknown_block=?:5 static=3:4 absent=- time=8 index=9\n");
}

TEST(DumpFields, JsonIsAsQtLaysTheObjectOut)
{
    EXPECT_EQ(dumpAction(TDFDump::JSON, otherFields),
        qtActionDocument({ { "time", 7 }, { "kind", "mine" }, { "none", QJsonArray() },
            { "refs", QJsonArray { "world", 0, 3 } }, { "yes", true }, { "no", false },
            { "nothing", QJsonValue() }, { "self", 0 }, { "nobody", QJsonValue() },
            { "unknown_block", "?:5" }, { "static", "3:4" }, { "absent", QJsonValue() }, { "time", 8 },
            { "index", 9 } }));
}

} // namespace
