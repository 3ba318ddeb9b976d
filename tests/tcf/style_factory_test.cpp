// Loading through a host style factory: every change is seen by the derived
// style, and every style made is destroyed as what it is, dropped or kept.
#include "tcf_support.h"

#include "tcf.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Loads short configuration texts through loadText with different style factories, then checks the
// reports caught, the styles kept and how many were destroyed. The counter
// RecordingStyle::destroyed is static and shared, so a test that reads it sets it to zero first. A
// ReportCatcher is created before each load so that it is in place when messages are raised. Of
// the four style groups in the text below, only ids 1 and 3 end up in the list.
const char* const TWO_GOOD_ONE_BAD = R"(tcf {
    name = "a";
    style { name = "first"; id = 1;
            text { color = rgb(1, 2, 3); font = "F"; size = 9; style = (BOLD, UNDERLINE); }
            background { color = rgb(4, 5, 6); }
            line { color = rgb(7, 8, 9); style = DOT_LINE; arrow = OPEN_ARROW; } }
    style { name = "bad"; id = 2; text { size = "big"; } }
    style { name = "second"; id = 3; text { style = ITALIC; } }
    style { name = "dup"; id = 3; }
})";

TEST(StyleFactory, MakesEveryStyleAndSeesEverySetter)
{
    RecordingStyle::destroyed = 0;
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadText(TWO_GOOD_ONE_BAD, RecordingStyle::make));
    // The bad style was made and then dropped; the duplicate was never made.
    EXPECT_EQ(RecordingStyle::destroyed, 1);
    EXPECT_EQ(catcher.text(),
        "t.tcf:7:42:tcf.style.text.size must be an integer\n"
        "t.tcf:9:27:tcf.style.id \"3\" already defined.\n");
    TCF* tcf = list->search("a");
    ASSERT_NE(tcf, nullptr);
    auto* first = dynamic_cast<RecordingStyle*>(tcf->style(1));
    auto* second = dynamic_cast<RecordingStyle*>(tcf->style(3));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The loader composes a parenthesised list flag by flag, 1 then 4, which gives 1 | 4 = 5. The
    // single identifier in the second style goes through setFontStyle instead.
    EXPECT_EQ(first->calls,
        (std::vector<std::string> { "setTextColor(rgb(1, 2, 3))", "setFontName(\"F\")", "setFontSize(9)",
            "composeFontStyle(1)", "composeFontStyle(4)", "setBackColor(rgb(4, 5, 6))",
            "setLineColor(rgb(7, 8, 9))", "setLineStyle(1)", "setArrowStyle(1)" }));
    EXPECT_EQ(second->calls, std::vector<std::string> { "setFontStyle(2)" });
    EXPECT_EQ(first->fontStyle(), 5);
    // Both raw pointers die with the list. The two kept styles add to the one already dropped,
    // making 3.
    list.reset();
    EXPECT_EQ(RecordingStyle::destroyed, 3);
}

Style* nullFactory(const QString&, int) { return nullptr; }

TEST(StyleFactory, NullFromTheFactoryDropsTheStyle)
{
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(loadText(
        "tcf { name = \"a\"; style { name = \"s\"; id = 1; } default_style { world = 1; } }", nullFactory));
    // The null itself raises no message. The style is just absent, so the later reference to id 1
    // is what gets reported.
    EXPECT_EQ(dumpTCFList(list.get()), "tcf \"a\"\n");
    EXPECT_EQ(catcher.text(), "t.tcf:1:65:undefined style 1 for tcf.default_style.world\n");
}

// Hands out styles whose id is always 1, whatever it was asked for.
Style* stubbornFactory(const QString& name, int) { return new RecordingStyle(name, 1); }

TEST(StyleFactory, StyleWithATakenIdIsDestroyed)
{
    RecordingStyle::destroyed = 0;
    ReportCatcher catcher;
    std::unique_ptr<TCFList> list(
        loadText("tcf { name = \"a\"; style { name = \"s\"; id = 1; } style { name = \"t\"; id = 2; } }",
            stubbornFactory));
    // The text asks for ids 1 and 2, so the clash shows only once the second style exists and
    // answers 1.
    EXPECT_EQ(RecordingStyle::destroyed, 1);
    EXPECT_EQ(
        dumpTCFList(list.get()), "tcf \"a\"\n  style 1 \"s\"\n  defaults 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n");
    EXPECT_EQ(catcher.text(), "");
}

} // namespace
