// Reading resource text: the tree and positions it yields, and its syntax errors.
#include "qarestext.h"
#include "resource_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Feeds resource text to the parser and checks either the tree it builds, dumped with lines and
// columns, or the one error it reports. The parser hands back the first of a chain of siblings,
// which the tests delete themselves. Null alone does not mean failure: an empty text also gives
// null, and only the ok flag tells the two apart. A ReportCatcher around a parse collects the
// errors and keeps them off standard error. Two tables cover the grammar, followed by tests of
// nesting and length limits and of reading from files.
const QString kFile = QStringLiteral("t.res");

struct ParseCase {
    const char* name;
    // A byte array rather than a QString, because some texts hold bytes that need not be valid
    // UTF-8.
    QByteArray text;
    // An entry reads tag@line:column=value. Members of a group stand in braces and elements of a
    // list in parentheses; an element has no tag and starts with its position.
    QString tree; // as dumpResources writes it
};

class ResourceParseTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(ResourceParseTest, BuildsTreeWithPositions)
{
    ReportCatcher errors;
    // Starts as the opposite of the expected result, so the check fails if the parser leaves it
    // unset.
    bool ok = false;
    QARes* tree = QAResText::parse(GetParam().text, kFile, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(dumpResources(tree, kFile), GetParam().tree);
    EXPECT_EQ(errors.lines(), QStringList());
    delete tree;
}

// Positions count from 1, and columns count characters, not bytes: the two-byte letter in
// "ColumnsCountCharacters" leaves t at column 14 instead of 15. A tab is one column, and a byte
// order mark is none. An entry is placed at its tag, an untagged list element at the start of its
// value. The words true and rgb are special only as values, so both may serve as tags, and rgb
// without a parenthesis is an ordinary identifier. Strings are dumped with their escapes already
// resolved.
INSTANTIATE_TEST_SUITE_P(Values, ResourceParseTest,
    ::testing::Values(ParseCase { "Empty", "", "" },
        ParseCase { "OnlyComments", "# nothing\n   # more\n", "" },
        ParseCase { "Integer", "a = 42;", "a@1:1=42" },
        ParseCase {
            "IntegerLimits", "lo = -2147483648; hi = 2147483647;", "lo@1:1=-2147483648 hi@1:19=2147483647" },
        ParseCase { "Booleans", "t = true; f = false;", "t@1:1=true f@1:11=false" },
        ParseCase { "Identifiers", "mode = NESTED; x = rgb; y = true_ish;",
            "mode@1:1=NESTED x@1:16=rgb y@1:25=true_ish" },
        ParseCase { "StringEscapes", "s = \"a\\\"b\\\\c\\nd\\te\";", "s@1:1=\"a\"b\\c\nd\te\"" },
        ParseCase { "EmptyString", "s = \"\";", "s@1:1=\"\"" },
        ParseCase {
            "ColumnsCountCharacters", "s = \"h\xC3\xA9llo\"; t = 1;", "s@1:1=\"h\xC3\xA9llo\" t@1:14=1" },
        ParseCase { "Colour", "c = rgb(0, 128, 255);", "c@1:1=rgb(0,128,255)" },
        ParseCase { "ColourSpreadOut", "c = rgb # red\n ( 1 ,2,\n3 ) ;", "c@1:1=rgb(1,2,3)" },
        ParseCase {
            "Groups", "g {\n  a = 1;\n  h { }\n}\nv = { b = 2; };", "g@1:1{a@2:3=1 h@3:3{}} v@5:1{b@5:7=2}" },
        ParseCase { "ListElementPositions", "l = (A, 1,\n  \"s\", rgb(1, 2, 3), (), (B), { k = x; });",
            "l@1:1(@1:6=A @1:9=1 @2:3=\"s\" @2:8=rgb(1,2,3) @2:22() @2:26(@2:27=B) @2:31{k@2:33=x})" },
        ParseCase { "EmptyList", "l = ( );", "l@1:1()" },
        ParseCase { "Comments", "a = 1; # one\n# whole line\nb = \"# not a comment\"; # two",
            "a@1:1=1 b@3:1=\"# not a comment\"" },
        ParseCase { "CrLfAndTabs", "a = 1;\r\n\tb = 2;\r\n", "a@1:1=1 b@2:2=2" },
        ParseCase { "ByteOrderMark",
            "\xEF\xBB\xBF"
            "a = 1;",
            "a@1:1=1" },
        ParseCase { "KeywordsAsTags", "true = 1; rgb { }", "true@1:1=1 rgb@1:11{}" },
        ParseCase { "NoSpaces", "g{a=1;l=(A,B);}b=-3;", "g@1:1{a@1:3=1 l@1:7(@1:10=A @1:12=B)} b@1:16=-3" }),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

struct SyntaxErrorCase {
    const char* name;
    QByteArray text;
    QString report; // "file:line:column:message"
};

class ResourceSyntaxErrorTest : public ::testing::TestWithParam<SyntaxErrorCase> { };

TEST_P(ResourceSyntaxErrorTest, ReportsOnceAndYieldsNoTree)
{
    ReportCatcher errors;
    bool ok = true;
    QARes* tree = QAResText::parse(GetParam().text, kFile, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(tree, nullptr);
    // One entry means that parsing stops at the first error: "MissingSemicolon" lacks the
    // semicolon on three lines, but only the first gap is reported.
    EXPECT_EQ(errors.lines(), QStringList(GetParam().report));
    // The catcher set the counter to 0 when it was made, so this counts the parse above alone.
    EXPECT_EQ(Error::error_count_, 1);
    delete tree;
}

// A missing token is reported where the next one was found, even if that is on the following line;
// at the end of the text this is one past the last character, so "a = 1" gives column 6. Unclosed
// groups, lists and strings are reported at their opening character, and with two open groups the
// outer one is named. A bad escape is placed at its backslash, a number out of range at its first
// character, minus included. The row with a zero byte passes its length, since the text would
// otherwise end before that byte.
INSTANTIATE_TEST_SUITE_P(Errors, ResourceSyntaxErrorTest,
    ::testing::Values(SyntaxErrorCase { "MissingSemicolon", "a = 1\nb = 2\nc = 3",
                          "t.res:2:1:Expected \";\" but found \"b\"" },
        SyntaxErrorCase {
            "MissingSemicolonAtEnd", "a = 1", "t.res:1:6:Expected \";\" but found end of file" },
        SyntaxErrorCase { "MissingEquals", "a 1;", "t.res:1:3:Expected \"=\" or \"{\" but found \"1\"" },
        SyntaxErrorCase { "TagExpected", "1 = 2;", "t.res:1:1:Expected a tag but found \"1\"" },
        SyntaxErrorCase { "StringAsTag", "\"a\" = 2;", "t.res:1:1:Expected a tag but found a string" },
        SyntaxErrorCase { "StrayCloseBrace", "a = 1; }", "t.res:1:8:Expected a tag but found \"}\"" },
        SyntaxErrorCase { "SemicolonAfterGroup", "g { } ;", "t.res:1:7:Expected a tag but found \";\"" },
        SyntaxErrorCase {
            "TagExpectedInGroup", "g { = 1; }", "t.res:1:5:Expected a tag or \"}\" but found \"=\"" },
        SyntaxErrorCase { "ValueExpected", "a = ;", "t.res:1:5:Expected a value but found \";\"" },
        SyntaxErrorCase { "LoneMinus", "a = -x;", "t.res:1:5:Expected a value but found \"-\"" },
        SyntaxErrorCase { "PlusSign", "a = +1;", "t.res:1:5:Expected a value but found \"+\"" },
        SyntaxErrorCase { "DigitsThenLetters", "a = 12ab;", "t.res:1:7:Expected \";\" but found \"ab\"" },
        SyntaxErrorCase {
            "IntegerOverflow", "a = 2147483648;", "t.res:1:5:Integer out of range: 2147483648" },
        SyntaxErrorCase {
            "IntegerUnderflow", "a = -2147483649;", "t.res:1:5:Integer out of range: -2147483649" },
        SyntaxErrorCase { "HugeInteger", "a = 99999999999999999999999;",
            "t.res:1:5:Integer out of range: 99999999999999999999999" },
        SyntaxErrorCase {
            "HugeListElement", "l = (1, 2, 4294967297);", "t.res:1:12:Integer out of range: 4294967297" },
        SyntaxErrorCase { "ColourOutOfRange", "c = rgb(0, 256, 0);",
            "t.res:1:12:Colour component out of range (0 to 255): 256" },
        SyntaxErrorCase { "ColourNegative", "c = rgb(-1, 0, 0);",
            "t.res:1:9:Colour component out of range (0 to 255): -1" },
        SyntaxErrorCase {
            "ColourNotInteger", "c = rgb(a, 0, 0);", "t.res:1:9:Expected an integer but found \"a\"" },
        SyntaxErrorCase {
            "ColourMissingPart", "c = rgb(1, 2);", "t.res:1:13:Expected \",\" but found \")\"" },
        SyntaxErrorCase { "ColourUnclosed", "c = rgb(1, 2, 3;", "t.res:1:16:Expected \")\" but found \";\"" },
        SyntaxErrorCase { "UnterminatedString", "a = \"abc;\nb = \"x\";", "t.res:1:5:Unterminated string" },
        SyntaxErrorCase { "BackslashAtEnd", "a = \"abc\\", "t.res:1:5:Unterminated string" },
        SyntaxErrorCase {
            "UnknownEscape", "a = \"x\\qy\";", "t.res:1:7:Unknown escape sequence \"\\q\" in string" },
        SyntaxErrorCase { "InvalidUtf8", "a = \"\xFF\";", "t.res:1:5:Invalid UTF-8 in string" },
        SyntaxErrorCase { "TruncatedUtf8", "a = \"\xC3\";", "t.res:1:5:Invalid UTF-8 in string" },
        SyntaxErrorCase { "UnterminatedGroup", "g {\n  a = 1;\n", "t.res:1:3:Group is not closed" },
        SyntaxErrorCase { "UnterminatedInnerGroup", "g { h { a = 1; }", "t.res:1:3:Group is not closed" },
        SyntaxErrorCase { "UnterminatedValueGroup", "a = { b = 1;", "t.res:1:5:Group is not closed" },
        SyntaxErrorCase { "UnterminatedList", "l = (A, B", "t.res:1:5:List is not closed" },
        SyntaxErrorCase { "UnterminatedListAfterComma", "l = (A,", "t.res:1:5:List is not closed" },
        SyntaxErrorCase {
            "ListMissingComma", "l = (A B);", "t.res:1:8:Expected \",\" or \")\" but found \"B\"" },
        SyntaxErrorCase { "ListTrailingComma", "l = (A,);", "t.res:1:8:Expected a value but found \")\"" },
        SyntaxErrorCase {
            "TaggedListElement", "l = (a = 1);", "t.res:1:8:Expected \",\" or \")\" but found \"=\"" },
        SyntaxErrorCase { "UnexpectedCharacter", "a = 1; @", "t.res:1:8:Expected a tag but found \"@\"" },
        SyntaxErrorCase { "ControlCharacter", "a = 1;\x01", "t.res:1:7:Expected a tag but found U+0001" },
        SyntaxErrorCase { "NulByte", QByteArray("a = 1;\0", 7), "t.res:1:7:Expected a tag but found U+0000" },
        SyntaxErrorCase {
            "LetterOutsideString", "\xC3\xA9 = 1;", "t.res:1:1:Expected a tag but found \"\xC3\xA9\"" },
        SyntaxErrorCase {
            "ColumnAfterMultibyte", "s = \"\xC3\xA9\"; 1", "t.res:1:10:Expected a tag but found \"1\"" }),
    [](const ::testing::TestParamInfo<SyntaxErrorCase>& info) { return std::string(info.param.name); });

// Nested lists "a = (((...)));" `depth` deep.
QByteArray nestedLists(int depth) { return "a = " + QByteArray(depth, '(') + QByteArray(depth, ')') + ";"; }

TEST(ResourceLimitsTest, NestingUpToTheLimitIsRead)
{
    ReportCatcher errors;
    bool ok = false;
    QARes* tree = QAResText::parse(nestedLists(1000), kFile, &ok);
    EXPECT_TRUE(ok);
    int depth = 0;
    // Goes down through the first element of each list. The innermost list is empty, so first()
    // gives null there and ends the walk after 1000 levels.
    for (const QAResList* list = tree->toResList(); list;
         list = list->first() ? list->first()->toResList() : nullptr)
        ++depth;
    EXPECT_EQ(depth, 1000);
    delete tree;
}

TEST(ResourceLimitsTest, DeeperNestingIsASyntaxError)
{
    // The far deeper text must fail at the same place as the one just over the limit, which shows
    // that the parser gives up at the first level too many instead of descending further.
    for (int depth : { 1001, 200000 }) {
        ReportCatcher errors;
        bool ok = true;
        EXPECT_EQ(QAResText::parse(nestedLists(depth), kFile, &ok), nullptr);
        EXPECT_FALSE(ok);
        // Four characters come before the brackets, so the 1001st bracket is at column 1005.
        EXPECT_EQ(errors.lines(), QStringList("t.res:1:1005:Nesting is deeper than 1000 levels"));
    }
    ReportCatcher errors;
    QByteArray groups;
    // Groups count against the same limit. Each adds two characters with its brace second, which
    // puts the 1001st brace at column 2002. None of them is closed, but the nesting error comes
    // first and is the only one.
    for (int i = 0; i < 1001; ++i)
        groups += "g{";
    EXPECT_EQ(QAResText::parse(groups, kFile), nullptr);
    EXPECT_EQ(errors.lines(), QStringList("t.res:1:2002:Nesting is deeper than 1000 levels"));
}

// Siblings are not nested, so the nesting limit does not apply to them. Parsing, comparing,
// writing and deleting all meet the full chain of 300000 here; a version of any of them that
// called itself once per sibling would need as many stack frames.
TEST(ResourceLimitsTest, LongSiblingChainNeedsNoDeepStack)
{
    ReportCatcher errors;
    QByteArray text;
    const int count = 300000;
    // Spelled exactly as the writer lays out an entry, because the written text is later compared
    // byte for byte.
    for (int i = 0; i < count; ++i)
        text += "a = 1;\n";
    QARes* tree = QAResText::parse(text, kFile);
    int length = 0;
    for (const QARes* node = tree; node; node = node->next())
        ++length;
    EXPECT_EQ(length, count);
    EXPECT_TRUE(QAResText::equal(tree, tree));
    EXPECT_EQ(QAResText::write(tree), text);
    delete tree;
}

TEST(ResourceParseValueTest, EmptyStringIsNotNull)
{
    QARes* tree = QAResText::parse("s = \"\";", kFile);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->toResString(), nullptr);
    // Qt tells a null string from an empty one, and the value of "" has to be the latter.
    EXPECT_FALSE(tree->toResString()->value().isNull());
    delete tree;
}

// Gives each test a temporary directory of its own, which is removed together with the fixture
// object.
class ResourceFileTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void writeFile(const char* name, const QByteArray& text) const
    {
        QFile file(path(name));
        // A failed ASSERT returns from the function it stands in, which is why this helper returns
        // void. The file is closed when it goes out of scope, so the text is complete before a
        // test parses it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir dir_;
};

TEST_F(ResourceFileTest, ReadsConfigurationFile)
{
    ReportCatcher errors;
    // FIXTURE_DIR has to be a string literal, since it is joined to the file name at compile time.
    const QString fileName = QStringLiteral(FIXTURE_DIR "/uml.res");
    bool ok = false;
    QARes* tree = QAResText::parseFile(fileName, &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(errors.lines(), QStringList());
    // The positions tie this text to the layout of the fixture: a line added at the top of uml.res
    // would shift every line number here.
    EXPECT_EQ(dumpResources(tree, fileName),
        "tcf@2:1{name@3:5=\"uml\" id_length@4:5=2 control_flow@5:5=NESTED "
        "style@6:5{name@6:13=\"plain\" id@6:29=1 text@6:37{color@6:44=rgb(32,32,32) style@6:69(@6:78=BOLD "
        "@6:84=ITALIC)}} "
        "instance_type@7:5{id@7:21=task naming@7:32(@7:42=\"%1#%2\" @7:51=STATIC_NAME @7:64=D_OCCURENCE)}} "
        "tcf@10:1{name@11:5=\"flat\" id_length@12:5=1 control_flow@13:5=FLAT}");
    EXPECT_EQ(tree->srcFileName(), fileName);
    delete tree;
}

TEST_F(ResourceFileTest, SyntaxErrorNamesTheFile)
{
    writeFile("bad.res", "g {\n  a = ;\n}\n");
    ReportCatcher errors;
    bool ok = true;
    EXPECT_EQ(QAResText::parseFile(path("bad.res"), &ok), nullptr);
    EXPECT_FALSE(ok);
    // The report carries the path as it was given to the parser. The semicolon stands at column 7,
    // as the two leading spaces count.
    EXPECT_EQ(errors.lines(), QStringList(path("bad.res") + ":2:7:Expected a value but found \";\""));
}

// An empty file gives the same null as a failed read; a caller has to look at the flag to know
// which it was.
TEST_F(ResourceFileTest, EmptyFileIsNoTreeButNoError)
{
    writeFile("empty.res", "");
    ReportCatcher errors;
    bool ok = false;
    EXPECT_EQ(QAResText::parseFile(path("empty.res"), &ok), nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(errors.lines(), QStringList());
}

TEST_F(ResourceFileTest, UnreadableFileIsOneErrorWithoutPosition)
{
    // A missing file and a directory both fail to open, and both must end in the same message.
    for (const QString& name : { path("missing.res"), dir_.path() }) {
        ReportCatcher errors;
        bool ok = true;
        EXPECT_EQ(QAResText::parseFile(name, &ok), nullptr);
        EXPECT_FALSE(ok);
        // The line starts with "error:" because the report has a null file and no position; the
        // path appears only inside the message.
        EXPECT_EQ(errors.lines(), QStringList("error:Can't open file \"" + name + "\""));
    }
}

} // namespace
