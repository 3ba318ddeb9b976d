// Style: defaults, enum names, resource form both ways and the text dump.
#include "tcf_support.h"

#include "qares.h"
#include "qarestext.h"
#include "style.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

// Checks Style from its constructor defaults through its enum names, its resource tree and its
// stream output. The parameterised tests take their rows from case structs, whose name field
// becomes the test name. Round trips run a source style through toResource, optionally through
// written text, and into a target that starts out different. Two text forms are compared: this
// helper captures the stream operator, while dumpStyle prints only what differs from a new style.
std::string dump(const Style& style)
{
    std::ostringstream out;
    out << style;
    return out.str();
}

TEST(StyleBasics, ConstructorSetsTheDefaults)
{
    Style style("plain", 4);
    EXPECT_EQ(style.name(), "plain");
    EXPECT_EQ(style.id(), 4);
    EXPECT_EQ(style.textColor(), RGBValue(0, 0, 0));
    EXPECT_EQ(style.backColor(), RGBValue(255, 255, 255));
    EXPECT_EQ(style.lineColor(), RGBValue(0, 0, 0));
    EXPECT_EQ(style.fontStyle(), 0);
    EXPECT_TRUE(style.isNormal());
    EXPECT_EQ(style.lineStyle(), Style::SOLID_LINE);
    EXPECT_EQ(style.arrowStyle(), Style::PLAIN_ARROW);
    EXPECT_TRUE(style.fontName().isNull());
    EXPECT_EQ(style.fontSize(), 12);
}

TEST(StyleBasics, ComposeFontStyleOrsFlags)
{
    Style style("s", 1);
    style.composeFontStyle(Style::BOLD);
    style.composeFontStyle(Style::UNDERLINE);
    EXPECT_EQ(style.fontStyle(), 5);
    EXPECT_TRUE(style.isBold());
    EXPECT_FALSE(style.isItalic());
    EXPECT_TRUE(style.isUnderline());
    EXPECT_FALSE(style.isNormal());
    // NORMAL is 0, so composing it changes nothing and 1 | 4 = 5 stays. Only setFontStyle replaces
    // the flags, which is why ITALIC alone then gives 2.
    style.composeFontStyle(Style::NORMAL);
    EXPECT_EQ(style.fontStyle(), 5);
    style.setFontStyle(Style::ITALIC);
    EXPECT_EQ(style.fontStyle(), 2);
}

// ---- Names of enum values, both ways ----

struct ParseCase {
    const char* name;
    char kind; // 'F' font, 'L' line, 'A' arrow
    const char* input;
    // When false, the parser is given a null flag pointer, and the ok field of the row is not
    // checked.
    bool withFlag;
    // Kept as an int so that one row type can hold values of all three enums.
    int value;
    bool ok;
};

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique
// within the suite.
std::string parseCaseName(const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; }

class StyleParseTest : public ::testing::TestWithParam<ParseCase> { };

TEST_P(StyleParseTest, ParsesExactNames)
{
    const ParseCase& c = GetParam();
    bool ok = !c.ok; // the parser must overwrite it
    bool* flag = c.withFlag ? &ok : nullptr;
    // Any kind other than 'F' or 'L' is parsed as an arrow. The casts bring the three enum types
    // to one int for the comparison.
    int value = c.kind == 'F' ? int(Style::toFont(c.input, flag))
        : c.kind == 'L'       ? int(Style::toLine(c.input, flag))
                              : int(Style::toArrow(c.input, flag));
    EXPECT_EQ(value, c.value);
    if (c.withFlag) {
        EXPECT_EQ(ok, c.ok);
    }
}

// A failed parse gives the first value of the enum with a false flag, so the value alone can't
// tell "NORMAL" from "bold". "BOLDER" and "SOLID" guard against prefix matches in both directions:
// input longer than a name, and input shorter than one. Null input counts as an unknown name.
INSTANTIATE_TEST_SUITE_P(Style, StyleParseTest,
    ::testing::Values(ParseCase { "FontBold", 'F', "BOLD", true, Style::BOLD, true },
        ParseCase { "FontLowerCase", 'F', "bold", true, Style::NORMAL, false },
        ParseCase { "FontNull", 'F', nullptr, true, Style::NORMAL, false },
        ParseCase { "FontUnderline", 'F', "UNDERLINE", true, Style::UNDERLINE, true },
        ParseCase { "FontNormal", 'F', "NORMAL", true, Style::NORMAL, true },
        ParseCase { "FontLongerName", 'F', "BOLDER", true, Style::NORMAL, false },
        ParseCase { "LinePrefix", 'L', "SOLID", true, Style::SOLID_LINE, false },
        ParseCase { "LineWithoutFlag", 'L', "DASH_DOT_LINE", false, 3, true },
        ParseCase { "LineLast", 'L', "DASH_DOT_DOT_LINE", true, Style::DASH_DOT_DOT_LINE, true },
        ParseCase { "LineEmpty", 'L', "", true, Style::SOLID_LINE, false },
        ParseCase { "ArrowHalf", 'A', "HALF_ARROW", true, Style::HALF_ARROW, true },
        ParseCase { "ArrowUnknown", 'A', "OPEN", true, Style::PLAIN_ARROW, false },
        ParseCase { "ArrowNull", 'A', nullptr, false, Style::PLAIN_ARROW, false }),
    parseCaseName);

struct NameCase {
    const char* name;
    char kind;
    // An int, so that rows can hold values that no enumerator has, such as 8 or -1.
    int value;
    const char* text; // null: no name
};

std::string nameCaseName(const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; }

class StyleNameTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(StyleNameTest, NamesSingleValues)
{
    const NameCase& c = GetParam();
    // Only single values have names. A font value of 3 is BOLD | ITALIC, a valid combination, yet
    // strFont gives null for it just as it does for 8.
    const char* text = c.kind == 'F' ? Style::strFont(Style::Font(c.value))
        : c.kind == 'L'              ? Style::strLine(Style::Line(c.value))
                                     : Style::strArrow(Style::Arrow(c.value));
    if (c.text)
        EXPECT_STREQ(text, c.text);
    else
        EXPECT_EQ(text, nullptr);
}

// The line and arrow rows step just past the ends of the named values: 5 and -1 for lines, 3 for
// arrows. A lookup that indexes a table without checking both bounds would fail here.
INSTANTIATE_TEST_SUITE_P(Style, StyleNameTest,
    ::testing::Values(NameCase { "FontNormal", 'F', 0, "NORMAL" },
        NameCase { "FontItalic", 'F', 2, "ITALIC" }, NameCase { "FontUnderline", 'F', 4, "UNDERLINE" },
        NameCase { "FontCombination", 'F', 3, nullptr }, NameCase { "FontEight", 'F', 8, nullptr },
        NameCase { "LineDot", 'L', 1, "DOT_LINE" }, NameCase { "LineFive", 'L', 5, nullptr },
        NameCase { "LineNegative", 'L', -1, nullptr }, NameCase { "ArrowHalf", 'A', 2, "HALF_ARROW" },
        NameCase { "ArrowOpen", 'A', 1, "OPEN_ARROW" }, NameCase { "ArrowThree", 'A', 3, nullptr }),
    nameCaseName);

// ---- Resource form ----

TEST(StyleResource, WritesTheFullShape)
{
    Style style("plain", 4);
    style.composeFontStyle(Style::BOLD);
    style.composeFontStyle(Style::UNDERLINE);
    // A null tag makes the group be called "style". The caller owns the returned tree.
    std::unique_ptr<QAResGroup> res(style.toResource(nullptr));
    // The expected shape is parsed and compared as a tree, so spacing and line breaks don't
    // matter. The font name was never set and is expected as an empty string. The two composed
    // flags become a list of two identifiers.
    std::unique_ptr<QARes> expected(
        parseText("style { name = \"plain\"; id = 4;\n"
                  "  text { color = rgb(0, 0, 0); font = \"\"; size = 12; style = (BOLD, UNDERLINE); }\n"
                  "  background { color = rgb(255, 255, 255); }\n"
                  "  line { color = rgb(0, 0, 0); style = SOLID_LINE; arrow = PLAIN_ARROW; } }"));
    EXPECT_TRUE(QAResText::equal(res.get(), expected.get())) << QAResText::write(res.get()).constData();
}

TEST(StyleResource, NormalFontIsOneIdentifierAndTheTagIsTheArgument)
{
    Style style("n", 2);
    style.setLineStyle(Style::DASH_LINE);
    style.setArrowStyle(Style::OPEN_ARROW);
    style.setFontName("Serif");
    // The argument replaces the default tag of the group. Font style 0 still has to come out as a
    // list, holding the one identifier NORMAL, so a reader finds the same shape for every font
    // style.
    std::unique_ptr<QAResGroup> res(style.toResource("mine"));
    std::unique_ptr<QARes> expected(
        parseText("mine { name = \"n\"; id = 2;\n"
                  "  text { color = rgb(0, 0, 0); font = \"Serif\"; size = 12; style = (NORMAL); }\n"
                  "  background { color = rgb(255, 255, 255); }\n"
                  "  line { color = rgb(0, 0, 0); style = DASH_LINE; arrow = OPEN_ARROW; } }"));
    EXPECT_TRUE(QAResText::equal(res.get(), expected.get())) << QAResText::write(res.get()).constData();
    // The new group must stand alone and not be linked to a following sibling.
    EXPECT_EQ(res->next(), nullptr);
}

struct RoundTripCase {
    const char* name;
    RGBValue text, back, line;
    const char* fontName;
    int fontSize;
    // An int because rows combine flags: 5 is BOLD | UNDERLINE and 7 is all three.
    int fontStyle;
    Style::Line lineStyle;
    Style::Arrow arrow;
};

std::string roundTripName(const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; }

// The name prefix and the id 17 differ from the "target" and 99 of makeTarget, so a round trip
// that fails to carry the name or id shows up in the dump. A null fontName would leave the font
// name unset.
std::unique_ptr<Style> makeStyle(const RoundTripCase& c)
{
    std::unique_ptr<Style> style(new Style(QString("source ") + c.name, 17));
    style->setTextColor(c.text);
    style->setBackColor(c.back);
    style->setLineColor(c.line);
    if (c.fontName)
        style->setFontName(c.fontName);
    style->setFontSize(c.fontSize);
    style->setFontStyle(Style::Font(c.fontStyle));
    style->setLineStyle(c.lineStyle);
    style->setArrowStyle(c.arrow);
    return style;
}

// The target starts with other values everywhere, so every field must be restored.
std::unique_ptr<Style> makeTarget()
{
    std::unique_ptr<Style> target(new Style("target", 99));
    target->setTextColor(RGBValue(7, 7, 7));
    target->setBackColor(RGBValue(8, 8, 8));
    target->setLineColor(RGBValue(9, 9, 9));
    target->setFontName("Other");
    target->setFontSize(30);
    target->setFontStyle(Style::ITALIC);
    target->setLineStyle(Style::DOT_LINE);
    target->setArrowStyle(Style::OPEN_ARROW);
    return target;
}

class StyleRoundTripTest : public ::testing::TestWithParam<RoundTripCase> { };

// Converts straight from tree to style, with no text in between, so a failure here points at
// toResource or fromResource and not at the writer or parser. Passing true lets the target take
// the name as well.
TEST_P(StyleRoundTripTest, FromResourceRestoresTheStyle)
{
    std::unique_ptr<Style> style = makeStyle(GetParam());
    std::unique_ptr<QAResGroup> res(style->toResource(nullptr));
    std::unique_ptr<Style> target = makeTarget();
    target->fromResource(res.get(), true);
    EXPECT_EQ(dump(*target), dump(*style));
    // The stream output has no arrow, so comparing dumps would miss a lost arrow style. It has to
    // be compared separately.
    EXPECT_EQ(target->arrowStyle(), style->arrowStyle());
    EXPECT_EQ(target->fontStyle(), style->fontStyle());
}

TEST_P(StyleRoundTripTest, SurvivesResourceText)
{
    std::unique_ptr<Style> style = makeStyle(GetParam());
    std::unique_ptr<QAResGroup> res(style->toResource(nullptr));
    // Starts false so that the check proves write itself reported success.
    bool written = false;
    QByteArray text = QAResText::write(res.get(), &written);
    EXPECT_TRUE(written);
    // Goes through the real parser, so quoting and encoding done by the writer must be undone
    // here. parseText adds its own failure if the written text can't be read back.
    std::unique_ptr<QARes> parsed(parseText(text.constData()));
    std::unique_ptr<Style> target = makeTarget();
    target->fromResource(parsed.get(), true);
    EXPECT_EQ(dump(*target), dump(*style)) << text.constData();
    EXPECT_EQ(target->arrowStyle(), style->arrowStyle());
}

// The rows with font style 0 matter because the target starts as ITALIC: adding flags without
// clearing first would leave 2. The ItalicOnly row carries a two-byte UTF-8 character and embedded
// quotes through the text form, along with a font size of 0.
INSTANTIATE_TEST_SUITE_P(Style, StyleRoundTripTest,
    ::testing::Values(RoundTripCase { "Defaults", RGBValue(0, 0, 0), RGBValue(255, 255, 255),
                          RGBValue(0, 0, 0), "", 12, 0, Style::SOLID_LINE, Style::PLAIN_ARROW },
        RoundTripCase { "BoldUnderline", RGBValue(1, 2, 3), RGBValue(4, 5, 6), RGBValue(7, 8, 9), "Sans", 9,
            5, Style::DASH_DOT_LINE, Style::HALF_ARROW },
        RoundTripCase { "EveryFlag", RGBValue(255, 0, 0), RGBValue(0, 255, 0), RGBValue(0, 0, 255),
            "Mono Bold", 30, 7, Style::DASH_DOT_DOT_LINE, Style::OPEN_ARROW },
        RoundTripCase { "ItalicOnly", RGBValue(10, 20, 30), RGBValue(40, 50, 60), RGBValue(70, 80, 90),
            "Caf\xc3\xa9 \"quoted\"", 0, 2, Style::DOT_LINE, Style::PLAIN_ARROW },
        RoundTripCase { "NormalAfterItalic", RGBValue(0, 0, 0), RGBValue(255, 255, 255), RGBValue(0, 0, 0),
            "", 12, 0, Style::DASH_LINE, Style::HALF_ARROW }),
    roundTripName);

struct FromResourceCase {
    const char* name;
    const char* resource;
    // Controls the name only. With false, the first row still takes id 3 while keeping the name
    // "orig".
    bool setName;
    const char* expected; // dumpStyle of the result, starting from Style("orig", 1) with ITALIC
};

std::string fromResourceName(const ::testing::TestParamInfo<FromResourceCase>& info)
{
    return info.param.name;
}

class StyleFromResourceTest : public ::testing::TestWithParam<FromResourceCase> { };

// Font and line style start away from their defaults so that "left alone" and "reset" look
// different. An untouched font prints font_style=2, while one reset to NORMAL prints nothing. The
// catcher also shows that values of the wrong kind are skipped without a message.
TEST_P(StyleFromResourceTest, ChangesOnlyWhatTheGroupSays)
{
    const FromResourceCase& c = GetParam();
    ReportCatcher catcher;
    std::unique_ptr<QARes> res(parseText(c.resource));
    Style style("orig", 1);
    style.setFontStyle(Style::ITALIC);
    style.setLineStyle(Style::DOT_LINE);
    style.fromResource(res.get(), c.setName);
    EXPECT_EQ(dumpStyle(style), c.expected);
    EXPECT_EQ(catcher.text(), "");
}

// In (BOLD, 3, UNDERLINE) the number is skipped and the rest gives 1 | 4 = 5. Unknown names are
// not skipped: "Bold" turns ITALIC into NORMAL and "WAVY" turns DOT_LINE into SOLID_LINE, so both
// vanish from the dump and only the arrow remains. Repeated children are applied in order, so size
// = 8 followed by size = 9 ends as 9.
INSTANTIATE_TEST_SUITE_P(Style, StyleFromResourceTest,
    ::testing::Values(FromResourceCase { "NameKeptWithoutTheFlag", "s { name = \"new\"; id = 3; }", false,
                          "style 3 \"orig\" font_style=2 line_style=DOT_LINE" },
        FromResourceCase { "NameTakenWithTheFlag", "s { name = \"new\"; id = 3; }", true,
            "style 3 \"new\" font_style=2 line_style=DOT_LINE" },
        FromResourceCase { "WrongKindsIgnored",
            "s { name = 1; id = \"3\"; text { size = \"9\"; color = 1; font = 2; style = 3; } line = 1; }",
            true, "style 1 \"orig\" font_style=2 line_style=DOT_LINE" },
        FromResourceCase { "SingleIdentifierReplacesTheFontStyle", "s { text { style = BOLD; } }", true,
            "style 1 \"orig\" font_style=1 line_style=DOT_LINE" },
        FromResourceCase { "ListReplacesTheFontStyle", "s { text { style = (BOLD, 3, UNDERLINE); } }", true,
            "style 1 \"orig\" font_style=5 line_style=DOT_LINE" },
        FromResourceCase {
            "EmptyListIsNormal", "s { text { style = (); } }", true, "style 1 \"orig\" line_style=DOT_LINE" },
        FromResourceCase { "UnknownNamesGiveTheFirstValue",
            "s { text { style = Bold; } line { style = WAVY; arrow = OPEN_ARROW; } }", true,
            "style 1 \"orig\" arrow=OPEN_ARROW" },
        FromResourceCase { "BackgroundLooksAtItsFirstChildOnly",
            "s { background { other = 1; color = rgb(1, 2, 3); } }", true,
            "style 1 \"orig\" font_style=2 line_style=DOT_LINE" },
        FromResourceCase { "BackgroundColour", "s { background { color = rgb(1, 2, 3); } }", true,
            "style 1 \"orig\" back=rgb(1, 2, 3) font_style=2 line_style=DOT_LINE" },
        FromResourceCase {
            "NotAGroupDoesNothing", "s = 3;", true, "style 1 \"orig\" font_style=2 line_style=DOT_LINE" },
        FromResourceCase { "LaterChildrenWin", "s { text { size = 8; size = 9; } id = 4; id = 5; }", true,
            "style 5 \"orig\" size=9 font_style=2 line_style=DOT_LINE" }),
    fromResourceName);

TEST(StyleResource, NullDoesNothing)
{
    // The null is passed with the name flag set, so neither the name nor any other field may
    // change.
    Style style("orig", 1);
    style.fromResource(nullptr, true);
    EXPECT_EQ(dumpStyle(style), "style 1 \"orig\"");
}

TEST(StyleResource, ChangesGoThroughTheVirtualSetters)
{
    std::unique_ptr<QARes> res(parseText("s { name = \"x\"; id = 2; text { color = rgb(1, 2, 3); font = "
                                         "\"F\"; size = 9; style = (BOLD, ITALIC); }\n"
                                         "    background { color = rgb(4, 5, 6); } line { color = rgb(7, 8, "
                                         "9); style = DOT_LINE; arrow = HALF_ARROW; }\n"
                                         "    text { style = UNDERLINE; } }"));
    RecordingStyle style("orig", 1);
    style.fromResource(res.get(), true);
    // A list first clears the flags with setFontStyle(0) and then composes each one, whereas the
    // single identifier in the second text group replaces them in one call. That group comes last
    // in the text, so its setFontStyle(4) is also last here. Children are applied in document
    // order.
    EXPECT_EQ(style.calls,
        (std::vector<std::string> { "setTextColor(rgb(1, 2, 3))", "setFontName(\"F\")", "setFontSize(9)",
            "setFontStyle(0)", "composeFontStyle(1)", "composeFontStyle(2)", "setBackColor(rgb(4, 5, 6))",
            "setLineColor(rgb(7, 8, 9))", "setLineStyle(1)", "setArrowStyle(2)", "setFontStyle(4)" }));
    // Name and id leave no entry in calls, so they are checked by value.
    EXPECT_EQ(style.name(), "x");
    EXPECT_EQ(style.id(), 2);
}

// ---- Text dump ----

TEST(StyleDump, DefaultStyle)
{
    // A font name that was never set prints as an empty pair of quotes, unlike in dumpStyle, which
    // leaves it out.
    EXPECT_EQ(dump(Style("plain", 4)),
        "Style( \"plain\", 4) {\n"
        " text_color = rgb(0, 0, 0)\n"
        " back_color = rgb(255, 255, 255)\n"
        " line_color = rgb(0, 0, 0)\n"
        " font_style = NORMAL\n"
        " line_style = SOLID_LINE\n"
        " font_name  = \"\"\n"
        " font_size  = 12\n"
        "}\n");
}

TEST(StyleDump, DecoratedStyleLeavesTheArrowOut)
{
    Style style("note", -3);
    style.setTextColor(RGBValue(1, 2, 3));
    style.setBackColor(RGBValue(4, 5, 6));
    style.setLineColor(RGBValue(7, 8, 9));
    // Or-ing the enumerators gives an int, 1 | 2 | 4 = 7, which has to be cast back. The output
    // lists the flags in rising order of value, separated by spaces.
    style.setFontStyle(Style::Font(Style::BOLD | Style::ITALIC | Style::UNDERLINE));
    style.setLineStyle(Style::DASH_DOT_DOT_LINE);
    style.setArrowStyle(Style::HALF_ARROW);
    style.setFontName("Sans");
    style.setFontSize(9);
    EXPECT_EQ(dump(style),
        "Style( \"note\", -3) {\n"
        " text_color = rgb(1, 2, 3)\n"
        " back_color = rgb(4, 5, 6)\n"
        " line_color = rgb(7, 8, 9)\n"
        " font_style = BOLD ITALIC UNDERLINE\n"
        " line_style = DASH_DOT_DOT_LINE\n"
        " font_name  = \"Sans\"\n"
        " font_size  = 9\n"
        "}\n");
}

TEST(StyleDump, ReturnsTheStream)
{
    std::ostringstream out;
    (out << Style("a", 1)) << "after";
    // Finding the text right after the closing brace and newline shows that the operator hands
    // back the same stream and writes nothing further.
    EXPECT_NE(out.str().find("}\nafter"), std::string::npos);
}

} // namespace
