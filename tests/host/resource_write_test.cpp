// Writing resource text and comparing trees: the text format, round trips
// and trees the text cannot express.
#include "qarestext.h"
#include "resource_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Checks the writer against the parser and the tree comparison. Canonical text must come back byte
// for byte, and a tree built in code must survive being written, parsed, compared and written
// again. Trees that the text format cannot express must be reported through the ok flag. The
// comparison itself is tested on pairs of parsed texts. Trees are held by raw pointers here, so
// each test deletes what it parsed or built.
const QString kFile = QStringLiteral("t.res");

TEST(ResourceWriteTest, CanonicalTextIsWrittenBackUnchanged)
{
    // Fixes the canonical form: four spaces for each level, an empty group as "{ }" on one line,
    // and lists on one line together with the groups inside them.
    const QByteArray text = "tcf {\n"
                            "    name = \"uml \\\"quoted\\\"\\n\\ttab \\\\\";\n"
                            "    n = -5;\n"
                            "    on = true;\n"
                            "    off = false;\n"
                            "    mode = NESTED;\n"
                            "    c = rgb(1, 2, 3);\n"
                            "    empty { }\n"
                            "    inner {\n"
                            "        l = (\"a\", ({ k = 1; g { } h { m = x; } }, ()), B);\n"
                            "    }\n"
                            "}\n"
                            "top = 1;\n";
    QARes* tree = QAResText::parse(text, kFile);
    ASSERT_NE(tree, nullptr);
    bool ok = false;
    EXPECT_EQ(QAResText::write(tree, &ok), text);
    EXPECT_TRUE(ok);
    delete tree;
}

TEST(ResourceWriteTest, EmptyChainWritesNothing)
{
    // Starts as false, so the writer has to set it for a null chain too.
    bool ok = false;
    EXPECT_EQ(QAResText::write(nullptr, &ok), QByteArray());
    EXPECT_TRUE(ok);
}

// A tree with every kind, nested groups, lists of lists, groups in lists and
// strings that need escaping, built the way code builds resources.
QARes* richTree()
{
    QAResList* naming = new QAResList("naming", nullptr);
    QARes* elements = new QAResString(nullptr, QStringLiteral("%1#%2"));
    elements->link(new QAResIdentifier(nullptr, "STATIC_NAME"));
    // Linking inserts directly after a node, so each new element is linked to the current last one
    // to keep the order of writing.
    elements->next()->link(new QAResList(nullptr, new QAResInt(nullptr, 7)));
    elements->next()->next()->link(new QAResGroup(nullptr, new QAResBoolean("b", false)));
    naming->setElements(elements);

    QARes* text = new QAResRGB("color", RGBValue(0, 128, 255));
    text->link(new QAResList("style", new QAResIdentifier(nullptr, "BOLD")));
    // The NUL is appended separately, because inside the literal it would end the string.
    QARes* styleChildren
        = new QAResString("name", QString::fromUtf8("\xEF\xBB\xBFpl\xC3\xA4in \"q\" \\ \n\t\r") + QChar(0));
    // Both links go to the first child, so the later one ends up in front: the order is name,
    // empty, text.
    styleChildren->link(new QAResGroup("text", text));
    styleChildren->link(new QAResGroup("empty", nullptr));

    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int. The entries below are all linked to this node, giving id_length, empty, max, on, style,
    // naming, none.
    QARes* tcf = new QAResInt("id_length", -2147483647 - 1);
    tcf->link(new QAResList("none", nullptr));
    tcf->link(naming);
    tcf->link(new QAResGroup("style", styleChildren));
    tcf->link(new QAResBoolean("on", true));
    tcf->link(new QAResInt("max", 2147483647));
    tcf->link(new QAResString("empty", QString()));

    QARes* top = new QAResGroup("tcf", tcf);
    // A second top-level entry makes sure that the writer goes on after the first group.
    top->link(new QAResIdentifier("mode", "NESTED"));
    return top;
}

TEST(ResourceWriteTest, RichTreeRoundTrips)
{
    QARes* tree = richTree();
    bool written = false;
    QByteArray text = QAResText::write(tree, &written);
    EXPECT_TRUE(written);
    // Set up before parsing, so that a diagnostic about the written text is caught and fails the
    // test.
    ReportCatcher errors;
    bool parsed = false;
    QARes* back = QAResText::parse(text, kFile, &parsed);
    EXPECT_TRUE(parsed) << text.constData();
    EXPECT_EQ(errors.lines(), QStringList());
    EXPECT_TRUE(QAResText::equal(tree, back)) << text.constData();
    // The parsed tree must give the same text again, so nothing may drift from one round to the
    // next.
    EXPECT_EQ(QAResText::write(back), text);
    delete back;
    delete tree;
}

// Holds a function instead of a tree, so the test makes a tree of its own and can delete it.
struct UnwritableCase {
    const char* name;
    std::function<QARes*()> build;
};

class ResourceUnwritableTest : public ::testing::TestWithParam<UnwritableCase> { };

TEST_P(ResourceUnwritableTest, WritingSaysNotOk)
{
    QARes* tree = GetParam().build();
    // Starts as true, so a writer that leaves the flag alone fails.
    bool ok = true;
    QAResText::write(tree, &ok);
    EXPECT_FALSE(ok);
    delete tree;
}

// Entries and group children need a well-formed tag, while list elements must have none. The
// identifier "true" would be read back as a boolean. Colour parts run from 0 to 255, so 256 and -1
// lie just outside.
INSTANTIATE_TEST_SUITE_P(Trees, ResourceUnwritableTest,
    ::testing::Values(UnwritableCase { "EntryWithoutTag", [] { return new QAResInt(nullptr, 1); } },
        UnwritableCase { "MalformedTag", [] { return new QAResInt("a b", 1); } },
        UnwritableCase { "TagStartingWithDigit", [] { return new QAResInt("1a", 1); } },
        UnwritableCase { "UntaggedGroupChild", [] { return new QAResGroup("g", new QAResInt(nullptr, 1)); } },
        UnwritableCase { "TaggedListElement", [] { return new QAResList("l", new QAResInt("x", 1)); } },
        UnwritableCase { "BooleanWordIdentifier", [] { return new QAResIdentifier("i", "true"); } },
        UnwritableCase { "EmptyIdentifier", [] { return new QAResIdentifier("i", ""); } },
        UnwritableCase { "ColourOutOfRange", [] { return new QAResRGB("c", RGBValue(0, 256, 0)); } },
        UnwritableCase { "NegativeColour", [] { return new QAResRGB("c", RGBValue(-1, 0, 0)); } }),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

// The texts must be valid: a failed parse gives null, which would compare like an empty text.
struct EqualCase {
    const char* name;
    QByteArray a, b;
    bool equal;
};

class ResourceEqualTest : public ::testing::TestWithParam<EqualCase> { };

TEST_P(ResourceEqualTest, ComparesShapeTagsKindsAndValues)
{
    QARes* a = QAResText::parse(GetParam().a, kFile);
    // Uses another file name than the first tree, so each case that expects equality also shows
    // that the name is ignored.
    QARes* b = QAResText::parse(GetParam().b, QStringLiteral("other.res"));
    EXPECT_EQ(QAResText::equal(a, b), GetParam().equal);
    // Compares the other way round as well, since a missing sibling or child could be noticed from
    // one side only.
    EXPECT_EQ(QAResText::equal(b, a), GetParam().equal);
    delete a;
    delete b;
}

// Apart from the pairs meant to be equal, each pair differs in one respect. "1" and 1 differ in
// kind although they read alike, and a group with or without the equals sign gives the same tree.
INSTANTIATE_TEST_SUITE_P(Pairs, ResourceEqualTest,
    ::testing::Values(
        EqualCase { "PositionsAndFileIgnored", "g { a = (1, X); }", "\n\n  g {\n a = ( 1 ,X ) ;\n}", true },
        EqualCase { "BothEmpty", "", "# nothing", true }, EqualCase { "OneEmpty", "", "a = 1;", false },
        EqualCase { "Tag", "a = 1;", "b = 1;", false }, EqualCase { "Kind", "a = 1;", "a = \"1\";", false },
        EqualCase { "IdentifierAndString", "a = X;", "a = \"X\";", false },
        EqualCase { "IntegerValue", "a = 1;", "a = 2;", false },
        EqualCase { "StringValue", "a = \"x\";", "a = \"y\";", false },
        EqualCase { "BooleanValue", "a = true;", "a = false;", false },
        EqualCase { "IdentifierValue", "a = X;", "a = Y;", false },
        EqualCase { "ColourValue", "a = rgb(1, 2, 3);", "a = rgb(1, 2, 4);", false },
        EqualCase { "ExtraSibling", "a = 1;", "a = 1; b = 2;", false },
        EqualCase { "ExtraChild", "g { a = 1; }", "g { a = 1; b = 2; }", false },
        EqualCase { "ChildValue", "g { h { a = 1; } }", "g { h { a = 2; } }", false },
        EqualCase { "ListOrder", "l = (1, 2);", "l = (2, 1);", false },
        EqualCase { "ListLength", "l = (1);", "l = (1, 1);", false },
        EqualCase { "GroupFormsAgree", "g { a = 1; }", "g = { a = 1; };", true }),
    [](const ::testing::TestParamInfo<EqualCase>& info) { return std::string(info.param.name); });

TEST(ResourceWriteTest, ColourPrintsAsRgb)
{
    std::ostringstream out;
    out << RGBValue(32, 0, 255);
    // The stream form has a space after each comma, unlike the dumps.
    EXPECT_EQ(out.str(), "rgb(32, 0, 255)");
}

} // namespace
