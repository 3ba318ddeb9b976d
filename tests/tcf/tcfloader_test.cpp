// The configuration loader end to end: resource text in, configurations and
// exact reports (file:line:column:message) out.
#include "tcf_support.h"

#include "../common/marking_translator.h"
#include "naming.h"
#include "qares.h"
#include "style.h"
#include "tcf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Feeds small configuration texts to the loader and compares two strings per case: the reports it
// emits and a dump of what it kept. Table rows all end in expectLoad, which catches the reports,
// loads the text and checks both strings in full, so a row fixes what is dropped, what survives
// and in which order errors appear. LoaderCase rows carry a whole text; FamilyCase rows carry a
// few lines that their test splices between good neighbours, to show that an error stays local.
// The single tests at the end cover the returned list, the error counters, file names and
// hand-built trees.
struct LoaderCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only characters that GoogleTest accepts there.
    const char* name;
    // Positions in `reports` count from the first character of this string, so adding a space or a
    // line break here shifts the expected line and column. In `tcf { name = "a"; id_length = "2";
    // }` the key `id_length` starts at column 19, hence `1:19`.
    const char* text;
    // The reports one after another, each with its line end; empty means that the text must load
    // without a report.
    const char* reports;
    // Empty when no configuration survives, which is not the same as a null list: expectLoad
    // rejects null before it compares the dump.
    const char* dump;
};

// Without a name generator GoogleTest would number the cases, and inserting a row would rename the
// ones after it.
std::string caseName(const ::testing::TestParamInfo<LoaderCase>& info) { return info.param.name; }

// The comparison is exact on both sides: an extra report, a missing one or two in another order
// fail the case, and so does a value that the dump shows unexpectedly.
void expectLoad(const std::string& text, const std::string& reports, const std::string& dump)
{
    // Must exist before the load, since the reports are made while the text is being read.
    ReportCatcher catcher;
    // The caller owns the returned list. The resource tree is already freed when loadText returns,
    // so the dump below also reads configurations that have outlived their source.
    std::unique_ptr<TCFList> list(loadText(text.c_str()));
    // A text without any configuration still gives a list, only an empty one. A null list ends
    // this helper here, before the comparisons.
    ASSERT_NE(list, nullptr);
    // The source text is appended to a failure because the line and column in the report mean
    // little without it.
    EXPECT_EQ(catcher.text(), reports) << text;
    EXPECT_EQ(dumpTCFList(list.get()), dump) << text;
}

// The fourteen default slots when the first style that loads has id 1. Later styles leave them
// alone: with styles 1 and 5 every slot still reads 1.
const char* const ALL_ONE = "  defaults 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";

// ---- Keys of the configuration itself ----

class ConfigurationKeyTest : public ::testing::TestWithParam<LoaderCase> { };

// The row supplies the complete text, so nothing has to be added to the reports or to the dump.
TEST_P(ConfigurationKeyTest, LoadsAndReports)
{
    const LoaderCase& c = GetParam();
    expectLoad(c.text, c.reports, c.dump);
}

// The rows separate three outcomes. A wrong type or value for most keys drops the whole
// configuration; a failed `loop_naming` or `style` is reported but the configuration stays; an
// unknown font style, line style or arrow identifier gives the first value with no report. A
// missing key is reported at the group (`1:1`), a wrong one at the key (`1:7`). In
// FirstGoodStyleFillsTheDefaults style 1 is dropped for its size, so style 2 fills all slots. Font
// styles combine as bits: BOLD with UNDERLINE gives 5, ITALIC alone 2.
INSTANTIATE_TEST_SUITE_P(Loader, ConfigurationKeyTest,
    ::testing::Values(LoaderCase { "NoConfigurationNode", "other = 1;", "", "" },
        LoaderCase { "TopNodeNotAGroupIsSkipped", "tcf = 3;\ntcf { name = \"b\"; }",
            "t.tcf:1:1:tcf must be a group\n", "tcf \"b\"\n" },
        LoaderCase { "MissingNameSkipsNode", "tcf { id_length = 2; }",
            "t.tcf:1:1:tcf.name must be a defined string\n", "" },
        LoaderCase { "NameNotAString", "tcf { name = uml; }", "t.tcf:1:7:tcf.name must be a string\n", "" },
        LoaderCase { "IdLengthStringDropsOnlyThatConfiguration",
            "tcf { name = \"a\"; id_length = \"2\"; }\ntcf { name = \"b\"; }",
            "t.tcf:1:19:tcf.id_length must be an integer\n", "tcf \"b\"\n" },
        // Each block allocates its identification: 2^31 - 1 would make each
        // one 16 GiB, although an "SF" selects by nine identifiers at most.
        LoaderCase { "IdLengthPastNineDropsOnlyThatConfiguration",
            "tcf { name = \"a\"; id_length = 2147483647; }\ntcf { name = \"b\"; id_length = 9; }",
            "t.tcf:1:19:tcf.id_length must be between 0 and 9\n", "tcf \"b\" id_length=9\n" },
        LoaderCase { "IdLengthNegative", "tcf { name = \"a\";\n  id_length = -1; }",
            "t.tcf:2:3:tcf.id_length must be between 0 and 9\n", "" },
        LoaderCase { "IdLengthZero", "tcf { name = \"a\"; id_length = 0; }", "", "tcf \"a\" id_length=0\n" },
        LoaderCase { "EveryConfigurationKey", R"(tcf {
    name = "uml";
    public_name = "UML 2";
    comment = "sequence charts";
    id_length = 3;
    control_flow = NESTED;
    display_world_actor = false;
    loop_naming = ("L%1/%2", LOOP_ID, LOOP_REPEAT);
})",
            "",
            "tcf \"uml\" public=\"UML 2\" comment=\"sequence charts\" id_length=3 NESTED world=false "
            "loop_naming=(\"L%1/%2\": \"L%1/%2\" LOOP_ID LOOP_REPEAT)\n" },
        LoaderCase { "ControlFlowFlat",
            "tcf { name = \"a\"; control_flow = FLAT; display_world_actor = true; }", "", "tcf \"a\"\n" },
        LoaderCase { "ControlFlowStringDropsConfiguration",
            "tcf { name = \"a\"; control_flow = \"NESTED\"; }",
            "t.tcf:1:19:tcf.control_flow must be FLAT or NESTED identifier.\n", "" },
        LoaderCase { "ControlFlowIsCaseSensitive", "tcf { name = \"a\"; control_flow = nested; }",
            "t.tcf:1:19:tcf.control_flow must be FLAT or NESTED identifier.\n", "" },
        LoaderCase { "CommentNotAString", "tcf {\n    name = \"a\";\n    comment = 1;\n}",
            "t.tcf:3:5:tcf.comment must be a string\n", "" },
        LoaderCase { "PublicNameNotAString", "tcf {\n    name = \"a\";\n    public_name = A;\n}",
            "t.tcf:3:5:tcf.public_name must be a string\n", "" },
        LoaderCase { "DisplayWorldActorNotABoolean",
            "tcf {\n    name = \"a\";\n    display_world_actor = 0;\n}",
            "t.tcf:3:5:tcf.display_world_actor must be a boolean\n", "" },
        LoaderCase { "LoopNamingNotAList", "tcf {\n    name = \"a\";\n    loop_naming = \"L%1\";\n}",
            "t.tcf:3:5:tcf.loop_naming must be a list\n", "" },
        LoaderCase { "FailedLoopNamingKeepsConfiguration",
            "tcf {\n    name = \"a\";\n    loop_naming = (\"L%1\", LOOP);\n}",
            "t.tcf:3:27:unknown identifier into tcf.loop_naming list\n", "tcf \"a\"\n" },
        LoaderCase { "SameNameTwiceKeepsBoth", "tcf { name = \"a\"; id_length = 2; }\ntcf { name = \"a\"; }",
            "", "tcf \"a\" id_length=2\ntcf \"a\"\n" },
        LoaderCase { "FirstOfARepeatedKeyCounts",
            "tcf { name = \"a\"; name = 3; id_length = 2; id_length = \"x\"; }", "",
            "tcf \"a\" id_length=2\n" },
        LoaderCase { "ErrorsInSeveralConfigurations",
            "tcf { name = \"a\"; comment = 2; }\ntcf { name = 1; }\ntcf { name = \"c\"; }",
            "t.tcf:1:19:tcf.comment must be a string\nt.tcf:2:7:tcf.name must be a string\n", "tcf \"c\"\n" },
        LoaderCase { "StyleNotAGroup",
            "tcf { name = \"a\";\n    style = 1;\n    style { name = \"s\"; id = 2; }\n}",
            "t.tcf:2:5:tcf.style must be a group\n",
            "tcf \"a\"\n  style 2 \"s\"\n  defaults 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n" },
        LoaderCase { "StyleEveryKey", R"(tcf {
    name = "a";
    style {
        name = "note";
        id = 3;
        text { color = rgb(1, 2, 3); font = "Sans"; size = 9; style = (BOLD, UNDERLINE); }
        background { color = rgb(250, 250, 200); }
        line { color = rgb(9, 8, 7); style = DASH_DOT_LINE; arrow = HALF_ARROW; }
    }
})",
            "",
            "tcf \"a\"\n  style 3 \"note\" text=rgb(1, 2, 3) back=rgb(250, 250, 200) line=rgb(9, 8, 7) "
            "font=\"Sans\" "
            "size=9 font_style=5 line_style=DASH_DOT_LINE arrow=HALF_ARROW\n"
            "  defaults 3 3 3 3 3 3 3 3 3 3 3 3 3 3\n" },
        LoaderCase { "FontStyleSingleIdentifier",
            "tcf { name = \"a\"; style { name = \"s\"; id = 1; text { style = ITALIC; } } }", "",
            "tcf \"a\"\n  style 1 \"s\" font_style=2\n  defaults 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n" },
        LoaderCase { "EmptyFontStyleListIsNormal",
            "tcf { name = \"a\"; style { name = \"s\"; id = 1; text { style = (); } } }", "",
            "tcf \"a\"\n  style 1 \"s\"\n  defaults 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n" },
        LoaderCase { "UnknownIdentifiersGiveFirstValuesSilently",
            "tcf { name = \"a\"; style { name = \"s\"; id = 1; text { style = FANCY; }\n"
            "    line { style = WAVY; arrow = BIG; } } }",
            "", "tcf \"a\"\n  style 1 \"s\"\n  defaults 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n" },
        LoaderCase { "FirstGoodStyleFillsTheDefaults",
            "tcf { name = \"a\";\n    style { name = \"bad\"; id = 1; text { size = \"x\"; } }\n"
            "    style { name = \"s\"; id = 2; }\n    style { name = \"t\"; id = 3; }\n}",
            "t.tcf:2:42:tcf.style.text.size must be an integer\n",
            "tcf \"a\"\n  style 2 \"s\"\n  style 3 \"t\"\n  defaults 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n" }),
    caseName);

// ---- Family tables: each row is spliced into a fixed configuration ----

struct FamilyCase {
    // Unique within one suite only; several suites have an `EveryKey` or a `MissingId` row.
    const char* name;
    // Needs no final line break, as the tests add one before the text that follows. The
    // indentation belongs to the expected columns.
    const char* body; // lines from line `firstBodyLine` on
    const char* reports;
    const char* dump; // what the body adds to the dump of the fixed configuration
};

// Does for FamilyCase what caseName does for LoaderCase; the parameter type differs, so one
// function cannot serve both.
std::string familyName(const ::testing::TestParamInfo<FamilyCase>& info) { return info.param.name; }

// Styles: a bad style sits between two good ones (ids 1 and 5); its body
// starts on line 4, inside the group opened on line 3.
class StyleErrorTest : public ::testing::TestWithParam<FamilyCase> { };

// The good style after the bad one matters as much as the one before it: it shows that reading
// goes on after the error.
TEST_P(StyleErrorTest, DropsOnlyTheStyle)
{
    const FamilyCase& c = GetParam();
    // Only the keys inside the group come from the row. An error about the group itself is
    // therefore at `3:5`, where `style` opens, while a key on the first body line with eight
    // spaces before it is at `4:9`.
    std::string text = std::string("tcf { name = \"a\";\n    style { name = \"ok\"; id = 1; }\n    style {\n")
        + c.body + "\n    }\n    style { name = \"later\"; id = 5; }\n}";
    // The expected dump is the same for each row, and the row's own `dump` is not used: whatever
    // is wrong, the middle style must leave no trace, neither as a style nor in the defaults.
    expectLoad(text, c.reports, std::string("tcf \"a\"\n  style 1 \"ok\"\n  style 5 \"later\"\n") + ALL_ONE);
}

// Each body has one fault, except in OnlyTheFirstErrorIsReported, where the bad size hides the bad
// arrow because the style is given up at once. DuplicateIdKeepsTheFirst reuses id 1 of the style
// `ok`; the report points at the `id` key (`5:9`) and the dump still names style 1 `ok`. Keys
// inside `text`, `background` and `line` are reported at their own column, such as `6:16`, not at
// the enclosing group.
INSTANTIATE_TEST_SUITE_P(Loader, StyleErrorTest,
    ::testing::Values(FamilyCase { "MissingName", "        id = 2;",
                          "t.tcf:3:5:tcf.style.name must be a defined string\n", "" },
        FamilyCase { "NameNotAString", "        name = 2;\n        id = 2;",
            "t.tcf:4:9:tcf.style.name must be a string\n", "" },
        FamilyCase { "MissingId", "        name = \"bad\";",
            "t.tcf:3:5:tcf.style.id must be a defined integer\n", "" },
        FamilyCase { "IdNotAnInteger", "        name = \"bad\";\n        id = \"2\";",
            "t.tcf:5:9:tcf.style.id must be an integer\n", "" },
        FamilyCase { "DuplicateIdKeepsTheFirst", "        name = \"bad\";\n        id = 1;",
            "t.tcf:5:9:tcf.style.id \"1\" already defined.\n", "" },
        FamilyCase { "TextNotAGroup", "        name = \"bad\";\n        id = 2;\n        text = 3;",
            "t.tcf:6:9:tcf.style.text must be a group\n", "" },
        FamilyCase { "TextColorNotRgb",
            "        name = \"bad\";\n        id = 2;\n        text { color = 3; }",
            "t.tcf:6:16:tcf.style.text.color must be a rgb value\n", "" },
        FamilyCase { "TextFontNotAString",
            "        name = \"bad\";\n        id = 2;\n        text { font = 3; }",
            "t.tcf:6:16:tcf.style.text.font must be a string\n", "" },
        FamilyCase { "TextSizeNotAnInteger",
            "        name = \"bad\";\n        id = 2;\n        text { size = \"9\"; }",
            "t.tcf:6:16:tcf.style.text.size must be an integer\n", "" },
        FamilyCase { "TextStyleInteger",
            "        name = \"bad\";\n        id = 2;\n        text { style = 1; }",
            "t.tcf:6:16:tcf.style.text.style must be an identifier or an identifier list\n", "" },
        FamilyCase { "TextStyleListWithAString",
            "        name = \"bad\";\n        id = 2;\n        text { style = (BOLD, \"x\"); }",
            "t.tcf:6:16:tcf.style.text.style must be an identifier list\n", "" },
        FamilyCase { "BackgroundNotAGroup",
            "        name = \"bad\";\n        id = 2;\n        background = rgb(1, 2, 3);",
            "t.tcf:6:9:tcf.style.background must be a group\n", "" },
        FamilyCase { "BackgroundColorNotRgb",
            "        name = \"bad\";\n        id = 2;\n        background { color = \"white\"; }",
            "t.tcf:6:22:tcf.style.background.color must be a rgb value\n", "" },
        FamilyCase { "LineNotAGroup", "        name = \"bad\";\n        id = 2;\n        line = DOT_LINE;",
            "t.tcf:6:9:tcf.style.line must be a group\n", "" },
        FamilyCase { "LineColorNotRgb",
            "        name = \"bad\";\n        id = 2;\n        line { color = 1; }",
            "t.tcf:6:16:tcf.style.line.color must be a rgb value\n", "" },
        FamilyCase { "LineStyleNotAnIdentifier",
            "        name = \"bad\";\n        id = 2;\n        line { style = \"DOT_LINE\"; }",
            "t.tcf:6:16:tcf.style.line.style must be an identifier\n", "" },
        FamilyCase { "LineArrowNotAnIdentifier",
            "        name = \"bad\";\n        id = 2;\n        line { arrow = 2; }",
            "t.tcf:6:16:tcf.style.line.arrow must be an identifier\n", "" },
        FamilyCase { "OnlyTheFirstErrorIsReported",
            "        name = \"bad\";\n        id = 2;\n        text { size = \"x\"; }\n        line { arrow "
            "= 2; }",
            "t.tcf:6:16:tcf.style.text.size must be an integer\n", "" }),
    familyName);

// Default styles: styles 1 to 3, then the body from line 5 on; `dump` is the
// defaults line (slots in TCF::Object order).
class DefaultStyleTest : public ::testing::TestWithParam<FamilyCase> { };

// Three styles are declared so that a slot can be set to 2 or 3 and told apart from the untouched
// value 1.
TEST_P(DefaultStyleTest, SetsSlots)
{
    const FamilyCase& c = GetParam();
    // The styles come before the body, and the first of them has already given the slots their
    // value 1 in the expected result. A row thus shows just the slots that its entries change.
    std::string text
        = std::string("tcf { name = \"a\";\n    style { name = \"s1\"; id = 1; }\n"
                      "    style { name = \"s2\"; id = 2; }\n    style { name = \"s3\"; id = 3; }\n")
        + c.body + "\n}";
    // The three style lines are fixed, so a bad default entry that also lost a style would fail
    // here. The row adds only the fourteen numbers.
    expectLoad(text, c.reports,
        std::string("tcf \"a\"\n  style 1 \"s1\"\n  style 2 \"s2\"\n  style 3 \"s3\"\n  defaults ") + c.dump
            + "\n");
}

INSTANTIATE_TEST_SUITE_P(Loader, DefaultStyleTest,
    ::testing::Values(FamilyCase { "NoDefaultStyleGroup", "", "", "1 1 1 1 1 1 1 1 1 1 1 1 1 1" },
        FamilyCase { "EveryEntry", R"(    default_style {
        instance { title = 2; activated = 3; desactivated = 2; delete = 3; note = 2; }
        message { body = 3; return = 2; note = 3; }
        synchronisation = 2;
        action = 3;
        world = 2;
        time = 3;
        loop { start = 2; end = 3; }
    })",
            "", "2 2 3 2 3 2 3 2 3 2 3 2 3 3" },
        FamilyCase { "UndefinedStyleKeepsTheSlot", "    default_style { world = 9; action = 2; }",
            "t.tcf:5:21:undefined style 9 for tcf.default_style.world\n", "1 1 1 1 1 1 1 1 1 1 2 1 1 1" },
        FamilyCase { "EntryNotAnInteger", "    default_style { action = \"2\"; time = 2; }",
            "t.tcf:5:21:tcf.default_style.action must be an integer\n", "1 1 1 1 1 1 1 1 1 1 1 1 1 2" },
        FamilyCase { "DefaultStyleNotAGroup", "    default_style = 2;",
            "t.tcf:5:5:tcf.default_style must be a group\n", "1 1 1 1 1 1 1 1 1 1 1 1 1 1" },
        FamilyCase { "SubGroupsNotGroupsSkipOnlyTheirEntries", R"(    default_style {
        instance = 2;
        message { body = 2; }
        loop = (3);
        message = 3;
        time = 3;
    })",
            "t.tcf:6:9:tcf.default_style.instance must be a group\nt.tcf:8:9:tcf.default_style.loop must be "
            "a group\n",
            "1 1 1 1 1 1 2 1 1 1 1 1 1 3" },
        FamilyCase { "EntriesOfSubGroupsErrorsInReadingOrder",
            "    default_style {\n        loop { end = 8; }\n        instance { note = x; }\n    }",
            "t.tcf:7:20:tcf.default_style.instance.note must be an integer\n"
            "t.tcf:6:16:undefined style 8 for tcf.default_style.loop.end\n",
            "1 1 1 1 1 1 1 1 1 1 1 1 1 1" }),
    familyName);

// Instance types: styles 1 and 2 and type "first", then the body from line
// 5 on, then type "last"; `dump` is what the body adds between them.
class InstanceTypeTest : public ::testing::TestWithParam<FamilyCase> { };

// The neighbours `first` and `last` are minimal types with only an id, so their dump lines also
// show that an absent key leaves no value behind.
TEST_P(InstanceTypeTest, LoadsAndReports)
{
    const FamilyCase& c = GetParam();
    std::string text
        = std::string("tcf { name = \"a\";\n    style { name = \"s1\"; id = 1; }\n"
                      "    style { name = \"s2\"; id = 2; }\n    instance_type { id = first; }\n")
        + c.body + "\n    instance_type { id = last; }\n}";
    // Types are dumped in text order, so the row's lines belong between `first` and `last`. A
    // dropped type contributes an empty string and the two neighbours follow each other directly.
    expectLoad(text, c.reports,
        std::string("tcf \"a\"\n  style 1 \"s1\"\n  style 2 \"s2\"\n") + ALL_ONE + "  type first\n" + c.dump
            + "  type last\n");
}

// Where an error is reported differs by key: a `style` that is no integer and a `naming` that is
// no list are placed at the type (`5:5`), an undefined style at the key (`5:32`), a bad naming
// element at that element (`5:48`). The undefined style report ends in two line ends, and both are
// part of the comparison. A type with its own FLAT is dumped as `flow=FLAT`, so it is kept apart
// from a type that sets no control flow. Only a failed naming list leaves the type in place.
INSTANTIATE_TEST_SUITE_P(Loader, InstanceTypeTest,
    ::testing::Values(
        FamilyCase { "EveryKey",
            "    instance_type { id = task; icon_tag = \"task.png\"; control_flow = NESTED; style = 2;\n"
            "                    naming = (\"%1#%2\", STATIC_NAME, D_OCCURENCE); }",
            "",
            "  type task icon=\"task.png\" style=2 flow=NESTED naming=(\"%1#%2\": \"%1#%2\" STATIC_NAME "
            "D_OCCURENCE)\n" },
        FamilyCase { "OwnFlatControlFlow", "    instance_type { id = isr; control_flow = FLAT; }", "",
            "  type isr flow=FLAT\n" },
        FamilyCase {
            "NotAGroup", "    instance_type = task;", "t.tcf:5:5:tcf.instance_type must be a group\n", "" },
        FamilyCase { "MissingId", "    instance_type { icon_tag = \"x\"; }",
            "t.tcf:5:5:tcf.instance_type.id must be a defined identifier\n", "" },
        FamilyCase { "IdNotAnIdentifier", "    instance_type { id = \"task\"; }",
            "t.tcf:5:21:tcf.instance_type.id must be an identifier\n", "" },
        FamilyCase { "DuplicateNameKeepsTheFirst", "    instance_type { id = first; icon_tag = \"dup\"; }",
            "t.tcf:5:21:tcf.instance_type \"first\" already defined.\n", "" },
        FamilyCase { "IconTagNotAString", "    instance_type { id = task; icon_tag = 1; }",
            "t.tcf:5:32:tcf.instance_type.icon_tag must be a string\n", "" },
        FamilyCase { "ControlFlowDeep", "    instance_type { id = task; control_flow = DEEP; }",
            "t.tcf:5:32:tcf.instance_type.control_flow must be a defined identifier\n", "" },
        FamilyCase { "StyleNotAnIntegerReportedAtTheType", "    instance_type { id = task; style = \"2\"; }",
            "t.tcf:5:5:tcf.instance_type.style must be an integer\n", "" },
        FamilyCase { "StyleUndefined", "    instance_type { id = task; style = 9; }",
            "t.tcf:5:32:undefined style 9 for tcf.instance_type.style.\n\n", "" },
        FamilyCase { "NamingNotAListReportedAtTheType", "    instance_type { id = task; naming = \"%1\"; }",
            "t.tcf:5:5:tcf.instance_type.naming must be a list\n", "" },
        FamilyCase { "FailedNamingKeepsTheType", "    instance_type { id = task; naming = (\"%1\", 7); }",
            "t.tcf:5:48:unhandled resource type (3) into tcf.instance_type.naming list\n", "  type task\n" }),
    familyName);

// Thread states: state 1, the body from line 3 on, state 9.
class ThreadStateTest : public ::testing::TestWithParam<FamilyCase> { };

// There are no styles in this text, which is why the expected dump has no defaults line.
TEST_P(ThreadStateTest, LoadsAndReports)
{
    const FamilyCase& c = GetParam();
    std::string text = std::string("tcf { name = \"a\";\n    thread_state { id = 1; name = \"ready\"; }\n")
        + c.body + "\n    thread_state { id = 9; name = \"last\"; }\n}";
    // State 9 must follow whatever the body did; a loader that stopped at the first bad state
    // would lose it.
    expectLoad(
        text, c.reports, std::string("tcf \"a\"\n  state 1 \"ready\"\n") + c.dump + "  state 9 \"last\"\n");
}

// A missing id and an id of the wrong type share one wording and differ only in position: `3:5` is
// the group, `3:20` the key. `is_active_state = false` dumps like a state without that key. An
// error in an optional key drops the whole state too, as ActiveNotABoolean shows with its empty
// dump.
INSTANTIATE_TEST_SUITE_P(Loader, ThreadStateTest,
    ::testing::Values(FamilyCase { "EveryKey",
                          "    thread_state { id = 2; name = \"running\"; is_active_state = true; }\n"
                          "    thread_state { id = 3; name = \"blocked\"; is_active_state = false; }",
                          "", "  state 2 \"running\" active\n  state 3 \"blocked\"\n" },
        FamilyCase {
            "NotAGroup", "    thread_state = 2;", "t.tcf:3:5:tcf.thread_state must be a group\n", "" },
        FamilyCase { "MissingId", "    thread_state { name = \"x\"; }",
            "t.tcf:3:5:tcf.thread_state.id must be an integer\n", "" },
        FamilyCase { "IdNotAnInteger", "    thread_state { id = two; name = \"x\"; }",
            "t.tcf:3:20:tcf.thread_state.id must be an integer\n", "" },
        FamilyCase { "DuplicateIdKeepsTheFirst", "    thread_state { id = 1; name = \"again\"; }",
            "t.tcf:3:20:tcf.thread_state \"1\" already defined.\n", "" },
        FamilyCase { "MissingName", "    thread_state { id = 2; }",
            "t.tcf:3:5:tcf.thread_state.name must defined.\n", "" },
        FamilyCase { "NameNotAString", "    thread_state { id = 2; name = running; }",
            "t.tcf:3:28:tcf.thread_state.name must be a string\n", "" },
        FamilyCase { "ActiveNotABoolean", "    thread_state { id = 2; name = \"r\"; is_active_state = 1; }",
            "t.tcf:3:40:tcf.thread_state.is_active_state must be a boolean\n", "" }),
    familyName);

// Glyphs: glyph 1, the body from line 3 on, glyph 9.
class GlyphTest : public ::testing::TestWithParam<FamilyCase> { };

// Same pattern as the thread states, with glyphs 1 and 9 around the body.
TEST_P(GlyphTest, LoadsAndReports)
{
    const FamilyCase& c = GetParam();
    // Glyph 1 is complete, so the duplicate row can show that its name `first` is not replaced by
    // `again`.
    std::string text = std::string("tcf { name = \"a\";\n    glyph { id = 1; name = \"first\"; }\n") + c.body
        + "\n    glyph { id = 9; name = \"last\"; }\n}";
    // An empty `dump` means that the glyph from the body is gone while both neighbours remain.
    expectLoad(
        text, c.reports, std::string("tcf \"a\"\n  glyph 1 \"first\"\n") + c.dump + "  glyph 9 \"last\"\n");
}

// Identifiers and other values are treated differently for `type`: the unknown identifier
// SOMETHING_ELSE is accepted without a report and leaves the initial type, which the dump does not
// show, whereas the string "UNEXPECTED_DATA" is an error that drops the glyph. The three known
// identifiers give types 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Loader, GlyphTest,
    ::testing::Values(
        FamilyCase { "EveryKeyAndType",
            "    glyph { id = 2; name = \"call\"; icon_tag = \"call.png\"; type = UNEXPECTED_CALL; }\n"
            "    glyph { id = 3; name = \"vp\"; type = VERIFICATION_POINT_FAILED; }\n"
            "    glyph { id = 4; name = \"data\"; type = UNEXPECTED_DATA; }\n"
            "    glyph { id = 5; name = \"other\"; type = SOMETHING_ELSE; }",
            "",
            "  glyph 2 \"call\" icon=\"call.png\" type=1\n  glyph 3 \"vp\" type=2\n  glyph 4 \"data\" "
            "type=3\n"
            "  glyph 5 \"other\"\n" },
        FamilyCase { "NotAGroup", "    glyph = 2;", "t.tcf:3:5:tcf.glyph must be a group\n", "" },
        FamilyCase {
            "MissingId", "    glyph { name = \"x\"; }", "t.tcf:3:5:tcf.glyph.id must be an integer\n", "" },
        FamilyCase { "IdNotAnInteger", "    glyph { id = \"2\"; name = \"x\"; }",
            "t.tcf:3:13:tcf.glyph.id must be an integer\n", "" },
        FamilyCase { "DuplicateIdKeepsTheFirst", "    glyph { id = 1; name = \"again\"; }",
            "t.tcf:3:13:tcf.glyph \"1\" already defined.\n", "" },
        FamilyCase { "MissingName", "    glyph { id = 2; type = UNEXPECTED_DATA; }",
            "t.tcf:3:5:tcf.glyph.name must defined.\n", "" },
        FamilyCase { "NameNotAString", "    glyph { id = 2; name = 2; }",
            "t.tcf:3:21:tcf.glyph.name must be a string\n", "" },
        FamilyCase { "IconTagNotAString", "    glyph { id = 2; name = \"g\"; icon_tag = g; }",
            "t.tcf:3:33:tcf.glyph.icon_tag must be a string\n", "" },
        FamilyCase { "TypeNotAnIdentifier", "    glyph { id = 2; name = \"g\"; type = \"UNEXPECTED_DATA\"; }",
            "t.tcf:3:33:tcf.glyph.type must be an identifier\n", "" }),
    familyName);

// ---- Translation: every message with its context, comment and kind word ----

// Each row's reports as a MarkingTranslator shows them: "[context|comment]".
class TranslatedMessageTest : public ::testing::TestWithParam<LoaderCase> { };

// Only the message part is marked; file, line and column stay as they are in the other suites.
TEST_P(TranslatedMessageTest, GoesThroughTheTranslator)
{
    // Must be alive while the text is loaded, because messages are translated when they are
    // reported and not when they are compared.
    MarkedTranslation marks;
    const LoaderCase& c = GetParam();
    expectLoad(c.text, c.reports, c.dump);
}

// One row per kind of message, so a changed context or translator comment shows up even if the
// English text stays the same. In TagMustBeWithKindWord two translations are nested: the sentence
// carries the `Load TCF` mark, and the kind word inside it, `an integer`, carries its own
// `Resource Type` mark with an empty comment.
INSTANTIATE_TEST_SUITE_P(Loader, TranslatedMessageTest,
    ::testing::Values(LoaderCase { "TagMustBeWithKindWord", "tcf { name = \"a\"; id_length = \"2\"; }",
                          "t.tcf:1:19:[Load TCF|#1 is a tag name, #2 a Resource Type]tcf.id_length must be "
                          "[Resource Type|]an integer\n",
                          "" },
        LoaderCase { "AlreadyDefined",
            "tcf { name = \"a\";\n    glyph { id = 1; name = \"g\"; }\n    glyph { id = 1; name = \"h\"; "
            "}\n}",
            "t.tcf:3:13:[Load TCF|#1 is a tag name, #2 the value]tcf.glyph \"1\" already defined.\n",
            "tcf \"a\"\n  glyph 1 \"g\"\n" },
        LoaderCase { "UndefinedDefaultStyle", "tcf { name = \"a\";\n    default_style { world = 9; }\n}",
            "t.tcf:2:21:[Load TCF|#1 is a style number, #2 a string]undefined style 9 for "
            "tcf.default_style.world\n",
            "tcf \"a\"\n" },
        LoaderCase { "UndefinedInstanceTypeStyle",
            "tcf { name = \"a\";\n    instance_type { id = t; style = 9; }\n}",
            "t.tcf:2:29:[Load TCF|#1 is a number]undefined style 9 for tcf.instance_type.style.\n\n",
            "tcf \"a\"\n" },
        LoaderCase { "ControlFlow", "tcf { name = \"a\"; control_flow = DEEP; }",
            "t.tcf:1:19:[Load TCF|]tcf.control_flow must be FLAT or NESTED identifier.\n", "" },
        LoaderCase { "ThreadStateName", "tcf { name = \"a\";\n    thread_state { id = 1; }\n}",
            "t.tcf:2:5:[Load TCF|]tcf.thread_state.name must defined.\n", "tcf \"a\"\n" },
        LoaderCase { "GlyphName", "tcf { name = \"a\";\n    glyph { id = 1; }\n}",
            "t.tcf:2:5:[Load TCF|]tcf.glyph.name must defined.\n", "tcf \"a\"\n" },
        LoaderCase { "UnknownNamingIdentifier", "tcf { name = \"a\";\n    loop_naming = (\"L%1\", LOOP);\n}",
            "t.tcf:2:27:[Load TCF|#1 is a list name]unknown identifier into tcf.loop_naming list\n",
            "tcf \"a\"\n" },
        LoaderCase { "UnhandledNamingElement", "tcf { name = \"a\";\n    loop_naming = (\"L%1\", 4);\n}",
            "t.tcf:2:27:[Load TCF|#1 is a number, #2 a string]unhandled resource type (3) into "
            "tcf.loop_naming list\n",
            "tcf \"a\"\n" }),
    caseName);

// Covers the names used when no naming list is given, which are translated like the reports.
TEST(TranslatedNaming, BuiltInNamesGoThroughTheTranslator)
{
    // Set up before the calls below, which build and translate their text at once.
    MarkedTranslation marks;
    // A null naming selects the built-in form: occurrence 2 of class `Cls` becomes `obj2:Cls`
    // behind the mark.
    EXPECT_EQ(Naming::processInstance(nullptr, 2, "Cls"),
        "[Naming|#1 is an occurence number, #2 a class name; result is displayed in trace "
        "viewer]obj2:Cls");
    // The built-in form uses the loop id and the repeat count, giving `Loop3.2.8:4`; the loop
    // number 1 does not appear in it.
    EXPECT_EQ(Naming::processLoop(nullptr, 1, "3.2.8", 4),
        "[Naming|#1 is a loop id (ie 3.2.8), #2 the number of iteration; this string is displayed a the loop "
        "name]Loop3.2.8:4");
}

// ---- Whole-tree behaviour ----

TEST(LoaderTree, NullTreeGivesNullList)
{
    // Present to show that a null tree is no error: nothing may be reported.
    ReportCatcher catcher;
    // Null in gives null out, unlike a tree without configurations, which gives an empty list.
    EXPECT_EQ(readTCFFromResources(nullptr), nullptr);
    EXPECT_EQ(catcher.text(), "");
}

// Checks the counters and not the texts, for two faults on different levels: a bad key inside a
// group and a top node that is no group.
TEST(LoaderTree, ReportsCountAsErrors)
{
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadText("tcf { name = 1; }\ntcf = 2;"));
    // The counters are shared by all tests in the process, so exactly 2 holds only if counting
    // started from zero for this test.
    EXPECT_EQ(Error::error_count_, 2);
    EXPECT_EQ(Error::warn_count_, 0);
}

// A `tcf` group nested in another group is neither loaded nor reported.
TEST(LoaderTree, LooksOnlyAmongTheTopChain)
{
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadText("outer { tcf { name = \"inner\"; } }\ntcf { name = \"top\"; }"));
    EXPECT_EQ(dumpTCFList(list.get()), "tcf \"top\"\n");
}

// Both configurations are kept, so the list can hold equal names and a search has to pick one of
// them.
TEST(LoaderTree, SearchFindsTheFirstOfTwoSameNamedConfigurations)
{
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadText("tcf { name = \"a\"; id_length = 2; }\ntcf { name = \"a\"; }"));
    // Stops the test before `head` is followed if the list is not as long as expected.
    ASSERT_EQ(list->count, 2);
    // Compares pointers, since the names are equal and could not tell the two apart.
    EXPECT_EQ(list->search("a"), list->head->value);
    // A second check by content: only the first of the two sets `id_length`.
    EXPECT_EQ(list->search("a")->idLength(), 2);
}

TEST(LoaderTree, ConfigurationSurvivesTheTree)
{
    // Nothing loaded points into the resource tree, which the caller may free at once.
    ReportCatcher catcher;
    // loadText has freed the tree before the next line runs. The font name and the naming format
    // are the texts most likely to have been left pointing into it.
    std::unique_ptr<TCFList> list(loadText("tcf { name = \"a\"; loop_naming = (\"L%1\", LOOP_NUMBER);\n"
                                           "  style { name = \"s\"; id = 1; text { font = \"Mono\"; } } }"));
    TCF* tcf = list->search("a");
    // Guards the dereferences below.
    ASSERT_NE(tcf, nullptr);
    EXPECT_EQ(tcf->style(1)->fontName(), "Mono");
    // The format `L%1` takes LOOP_NUMBER, the second argument, so loop 7 gives `L7`; the id `1.2`
    // and the count 3 are not used by this list.
    EXPECT_EQ(Naming::processLoop(tcf->loopNaming(), 7, "1.2", 3), "L7");
}

// Reading and freeing are done by hand here because loadText offers no way to pass a file name.
TEST(LoaderTree, ReportsCarryTheFileName)
{
    ReportCatcher catcher;
    QARes* tree = parseText("tcf { name = \"a\"; id_length = x; }", "/configs/target.tcf");
    std::unique_ptr<TCFList> list(readTCFFromResources(tree));
    // The loader leaves the tree to its caller. It is deleted before the comparison, so the caught
    // report cannot depend on the tree either.
    delete tree;
    EXPECT_EQ(catcher.text(), "/configs/target.tcf:1:19:tcf.id_length must be an integer\n");
}

// Two top nodes are built, a good group and a node of the wrong type, so that both loading and
// reporting run without positions.
TEST(LoaderTree, NodesBuiltInCodeWork)
{
    // A tree made without the parser: no file name, no positions.
    ReportCatcher catcher;
    QARes* name = new QAResString("name", "built");
    // Siblings form a chain: `id_length` follows `name`, and the group below receives the chain
    // through its first node.
    name->link(new QAResInt("id_length", 4));
    QARes* tree = new QAResGroup("tcf", name);
    // Appended after the group on the top level; it carries the same name but is an integer, which
    // causes the one report.
    tree->link(new QAResInt("tcf", 1));
    std::unique_ptr<TCFList> list(readTCFFromResources(tree));
    delete tree;
    EXPECT_EQ(dumpTCFList(list.get()), "tcf \"built\" id_length=4\n");
    // With no file name known, the report starts with `error:` in place of file, line and column.
    EXPECT_EQ(catcher.text(), "error:tcf must be a group\n");
}

} // namespace
