// The resource tree nodes: lookup, kind casts, lists, linking and ownership.
#include "qarestext.h"
#include "resource_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parses short texts or builds nodes by hand, then checks what lookup, casts and linking make of
// them. A test holds only the first node of a chain, so deleting that node has to free its
// siblings and children as well. Parameterized tests take their cases from the tables below them,
// while the plain tests cover behaviour that needs several steps on one tree. Expected trees are
// mostly given as dumps, which include positions.
struct TreeDeleter {
    void operator()(QARes* node) const { delete node; }
};
typedef std::unique_ptr<QARes, TreeDeleter> Tree;

// Uses EXPECT because the ASSERT macros need a function returning void. After a failed parse the
// caller therefore still gets whatever the parser returned, which may be null.
Tree parsed(const char* text)
{
    bool ok = false;
    Tree tree(QAResText::parse(text, QStringLiteral("t.res"), &ok));
    EXPECT_TRUE(ok) << text;
    return tree;
}

const char* const kConfig = "name = \"first\";\n"
                            "tcf { name = \"uml\"; style { text { color = rgb(1, 2, 3); } } }\n"
                            "leaf = 1;\n"
                            "tcf { name = \"second\"; }\n";

struct SearchCase {
    const char* name;
    const char* path;
    char separator;
    QString found; // dump of the node found, empty for none
};

class ResourceSearchTest : public ::testing::TestWithParam<SearchCase> { };

TEST_P(ResourceSearchTest, FindsFirstMatchAlongPath)
{
    Tree tree = parsed(kConfig);
    QARes* node = tree->search(GetParam().path, GetParam().separator);
    if (node) {
        // Only the node found, not its following siblings.
        QARes* rest = node->next();
        // Linking null cuts the node off from its followers, so the dump stops after it.
        node->link(nullptr);
        EXPECT_EQ(dumpResources(node, QStringLiteral("t.res")), GetParam().found);
        // Puts the followers back before the tree is freed, as they could no longer be reached
        // from the root otherwise.
        node->link(rest);
    } else {
        // A case that expected a node fails here, because its dump is not empty.
        EXPECT_EQ(QString(), GetParam().found);
    }
}

// With a NUL separator the whole path counts as one tag. Tags must match in full, so "tc" does not
// find "tcf", and an empty part as in "tcf..name" matches nothing.
INSTANTIATE_TEST_SUITE_P(Paths, ResourceSearchTest,
    ::testing::Values(SearchCase { "OneTag", "leaf", '.', "leaf@3:1=1" },
        SearchCase { "FirstOfSameTag", "tcf.name", '.', "name@2:7=\"uml\"" },
        SearchCase { "DeepPath", "tcf.style.text.color", '.', "color@2:36=rgb(1,2,3)" },
        SearchCase { "OtherSeparator", "tcf/style/text/color", '/', "color@2:36=rgb(1,2,3)" },
        SearchCase { "NulSeparatorIsOneTag", "tcf", '\0',
            "tcf@2:1{name@2:7=\"uml\" style@2:21{text@2:29{color@2:36=rgb(1,2,3)}}}" },
        SearchCase { "Missing", "nothing", '.', "" }, SearchCase { "MissingChild", "tcf.nothing", '.', "" },
        SearchCase { "ThroughNonGroup", "leaf.x", '.', "" }, SearchCase { "PrefixIsNoMatch", "tc", '.', "" },
        SearchCase { "EmptyPart", "tcf..name", '.', "" }),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST(ResourceTreeTest, SearchLooksOnlyForward)
{
    Tree tree = parsed(kConfig);
    QARes* leaf = tree->search("leaf");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->search("name"), nullptr);
    QARes* second = leaf->search("tcf.name");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->toResString()->value(), "second");
    EXPECT_EQ(tree->search(nullptr), nullptr);
}

struct ListOfCase {
    const char* name;
    const char* text;
    QARes::Type type;
    bool expected;
};

class ResourceListOfTest : public ::testing::TestWithParam<ListOfCase> { };

// The list has to be the first entry of the text, as the cast is made on the root node.
TEST_P(ResourceListOfTest, ChecksEveryElement)
{
    Tree tree = parsed(GetParam().text);
    ASSERT_NE(tree->toResList(), nullptr);
    EXPECT_EQ(tree->toResList()->isListOf(GetParam().type), GetParam().expected);
}

// An empty list counts as a list of the type asked for, and one element of another kind is enough
// for a no, even in last place.
INSTANTIATE_TEST_SUITE_P(Lists, ResourceListOfTest,
    ::testing::Values(ListOfCase { "Identifiers", "l = (A, B, C);", QARes::IDENTIFIER, true },
        ListOfCase { "OneInteger", "l = (A, 1, C);", QARes::IDENTIFIER, false },
        ListOfCase { "LastIsString", "l = (A, B, \"C\");", QARes::IDENTIFIER, false },
        ListOfCase { "Empty", "l = ();", QARes::IDENTIFIER, true },
        ListOfCase { "Integers", "l = (1, -2);", QARes::INTEGER, true }),
    [](const ::testing::TestParamInfo<ListOfCase>& info) { return std::string(info.param.name); });

TEST(ResourceTreeTest, KindCodesAndCasts)
{
    // The elements stand in the same order as the two arrays below, so the index i ties them
    // together.
    Tree tree = parsed("l = ({ }, (), 1, true, rgb(0, 0, 0), \"s\", X);");
    const QARes::Type kinds[] = { QARes::GROUP, QARes::LIST, QARes::INTEGER, QARes::BOOLEAN, QARes::RGB,
        QARes::STRING, QARes::IDENTIFIER };
    // Pins the numeric values, so renumbering a kind fails here. Note the gap: strings are 6 and
    // identifiers 8.
    const int codes[] = { 1, 2, 3, 4, 5, 6, 8 };
    int i = 0;
    for (QARes* node = tree->toResList()->first(); node; node = node->next(), ++i) {
        // Stops before the arrays of seven are read past their end.
        ASSERT_LT(i, 7);
        EXPECT_EQ(node->type(), kinds[i]);
        EXPECT_EQ(int(node->type()), codes[i]);
        // From here on, just the cast that belongs to the element's kind may give a node; the
        // others must give null.
        EXPECT_EQ(node->toResGroup() != nullptr, i == 0);
        EXPECT_EQ(node->toResList() != nullptr, i == 1);
        EXPECT_EQ(node->toResInt() != nullptr, i == 2);
        EXPECT_EQ(node->toResBoolean() != nullptr, i == 3);
        EXPECT_EQ(node->toResRGB() != nullptr, i == 4);
        EXPECT_EQ(node->toResString() != nullptr, i == 5);
        EXPECT_EQ(node->toResIdentifier() != nullptr, i == 6);
        EXPECT_EQ(node->tag(), nullptr);
        // A null tag matches an untagged node, but not a tagged one, as the checks after the loop
        // show.
        EXPECT_TRUE(node->isTag(nullptr));
        EXPECT_FALSE(node->isTag("l"));
    }
    // Catches a list that ended early, which the loop alone would let pass.
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(tree->isTag("l"));
    EXPECT_FALSE(tree->isTag(nullptr));
    EXPECT_FALSE(tree->isTag("L"));
}

TEST(ResourceTreeTest, ConstructorsCopyTagsAndValues)
{
    char tag[] = "name";
    char value[] = "TASK";
    Tree node(new QAResIdentifier(tag, value));
    // Changes the buffers after construction. A node that had kept the pointers would now show
    // "xame" and "xASK".
    tag[0] = 'x';
    value[0] = 'x';
    EXPECT_STREQ(node->tag(), "name");
    EXPECT_STREQ(node->toResIdentifier()->value(), "TASK");
    Tree empty(new QAResIdentifier("i", nullptr));
    EXPECT_STREQ(empty->toResIdentifier()->value(), "");
}

TEST(ResourceTreeTest, LinkInsertsChainAfterNode)
{
    Tree tree(new QAResInt("a", 1));
    tree->link(new QAResInt("d", 4));
    QARes* middle = new QAResInt("b", 2);
    middle->link(new QAResInt("c", 3));
    // The chain goes in directly after the node, and the old followers are hung on its end: a, d
    // with b, c linked to a gives a, b, c, d.
    tree->link(middle);
    EXPECT_EQ(dumpResources(tree.get(), QString()), "a@0:0=1 b@0:0=2 c@0:0=3 d@0:0=4");
}

TEST(ResourceTreeTest, SetElementsReplacesAndFreesFormerOnes)
{
    Tree tree(new QAResList("l", new QAResString(nullptr, QStringLiteral("old"))));
    QAResList* list = tree->toResList();
    QARes* elements = new QAResIdentifier(nullptr, "A");
    elements->link(new QAResIdentifier(nullptr, "B"));
    list->setElements(elements);
    // Freeing the former elements first would destroy the very chain being set.
    list->setElements(elements); // the same chain again changes nothing
    EXPECT_EQ(dumpResources(tree.get(), QString()), "l@0:0(@0:0=A @0:0=B)");
    EXPECT_TRUE(list->isListOf(QARes::IDENTIFIER));
    list->setElements(nullptr);
    EXPECT_EQ(list->first(), nullptr);
}

TEST(ResourceTreeTest, DroppingTreesAfterErrorsLeaksNothing)
{
    // The sanitizer build checks that partly built trees are freed.
    ReportCatcher errors;
    // The texts break off inside a list, lack the final semicolon, lack a comma between elements
    // and leave a string open. One error for each gives the count of 4, provided the count is zero
    // before the loop.
    for (const char* text : { "g { a = (1, { b = \"x\"; c = rgb(1, 2, 3); }, (A), ",
             "g { h { a = 1; } } i = 2", "l = (\"s\", X, true, 1 2);", "g { l = (1); a = \"unterminated" })
        EXPECT_EQ(QAResText::parse(text, QStringLiteral("t.res")), nullptr) << text;
    EXPECT_EQ(Error::error_count_, 4);
}

} // namespace
