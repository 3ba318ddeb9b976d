// The layout on the fixture traces, checked on the display list under the deterministic measurer.
#include "render_support.h"

#include "error.h"
#include "renderlayout.h"
#include "tdfmodel.h"
#include "textmeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>

using namespace rendertest;

namespace {

// The trace is the name of a fixture, and the page size counts rows.
struct LayoutCase {
    const char* name;
    const char* trace;
    int page_size;
    const char* instances; ///< comma-separated, empty for all
    bool scale_time;
};

// 1000 rows a page keeps a trace on one page, while 1, 2 and 3 force cuts through bars, loops and
// lifelines. The largest int catches arithmetic that adds the page size to a row number, which
// would overflow.
const LayoutCase layoutCases[] = {
    { "calls", "calls", 1000, "", false },
    { "nested_self_calls", "nested", 1000, "", false },
    { "created_and_deleted", "lifetime", 1000, "", false },
    { "nested_loops", "loops", 1000, "", false },
    { "notes_glyphs_actions", "annotations", 1000, "", false },
    { "thread_states", "threads", 1000, "", false },
    { "world_and_triggers", "world", 1000, "", false },
    { "calls_by_time", "calls", 1000, "", true },
    { "threads_by_time", "threads", 1000, "", true },
    { "loops_two_rows_a_page", "loops", 2, "", false },
    { "loops_of_one_instance", "loops", 1000, "1", false },
    { "nested_on_the_largest_page", "nested", std::numeric_limits<int>::max(), "", false },
    { "nested_one_row_a_page", "nested", 1, "", false },
    { "lifetime_three_rows_a_page", "lifetime", 3, "", false },
    { "calls_one_instance", "calls", 1000, "Controller#0", false },
    { "world_by_id", "world", 1000, "4", false },
    { "names_to_escape", "escapes", 1000, "", false },
    { "no_rows", "empty", 1000, "", false },
};

void PrintTo(const LayoutCase& row, std::ostream* out) { *out << row.name; }

// Every test in this fixture runs on every row of layoutCases. SetUp reads the trace, lays out all
// its pages once and keeps the object list; an element's object field is an index into that list,
// which is how the tests get from a drawn element back to the model.
class LayoutInvariants : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override
    {
        trace.reset(new ReadTrace(GetParam().trace));
        // A fatal failure in SetUp skips the test's body, so the rules are not checked on a trace
        // that was read with errors.
        ASSERT_EQ(Error::error_count_, 0);
        RenderOptions options;
        options.page_size = GetParam().page_size;
        options.scale_time = GetParam().scale_time;
        // Splitting an empty text would give a list with one empty name rather than an empty list,
        // so the option is left alone when all instances are wanted.
        const QString instances = GetParam().instances;
        if (!instances.isEmpty())
            options.instances = instances.split(',');
        layout.reset(new RenderLayout(*trace->reader, measurer, options));
        pages = allPages(*layout);
        objects = trace->objects();
    }

    // The pointers lead into the page's own element list, in drawing order, and hold only as long
    // as that list is not changed.
    std::vector<const RenderElement*> of(const RenderPage& page, RenderKind kind) const
    {
        std::vector<const RenderElement*> found;
        for (const RenderElement& e : page.elements)
            if (e.kind == kind)
                found.push_back(&e);
        return found;
    }

    // An object that is not in the list gives the list's size, one past the last valid index.
    int indexOf(const TDFObject* object) const
    {
        return int(std::find(objects.begin(), objects.end(), object) - objects.begin());
    }

    // Members are destroyed in reverse order, so the layout goes before the trace and the measurer
    // it was built on. Keep it declared after them.
    FixedTextMeasurer measurer;
    std::unique_ptr<ReadTrace> trace;
    std::unique_ptr<RenderLayout> layout;
    std::vector<RenderPage> pages;
    std::vector<TDFObject*> objects;
};

// A lifeline may be drawn in several pieces, so the bar is held against the span from the highest
// top to the lowest bottom in its column. y grows downwards. If the column has no lifeline, the
// starting values remain and both checks fail.
TEST_P(LayoutInvariants, BarsStayWithinTheirLifeline)
{
    for (const RenderPage& page : pages)
        for (const RenderElement* bar : of(page, RenderKind::ActivationBar)) {
            double top = 1e9, bottom = -1e9;
            for (const RenderElement* line : of(page, RenderKind::Lifeline))
                if (line->column == bar->column) {
                    top = std::min(top, line->y);
                    bottom = std::max(bottom, line->y2);
                }
            EXPECT_GE(bar->y, top) << page.title(*bar);
            EXPECT_LE(bar->y2, bottom) << page.title(*bar);
        }
}

// A bar from 100 to 200 at level 0 with another from 120 to 150 in the same column means that the
// inner one must have level 1. Asking for a lower level settles bars of equal extent: of two at
// levels 0 and 1, only the second counts the other, so the counts are 0 and 1.
TEST_P(LayoutInvariants, BarLevelIsTheNumberOfBarsAroundIt)
{
    for (const RenderPage& page : pages) {
        const auto bars = of(page, RenderKind::ActivationBar);
        for (const RenderElement* bar : bars) {
            int around = 0;
            for (const RenderElement* other : bars)
                if (other != bar && other->column == bar->column && other->y <= bar->y && other->y2 >= bar->y2
                    && other->level < bar->level)
                    ++around;
            EXPECT_EQ(bar->level, around) << page.title(*bar);
        }
    }
}

TEST_P(LayoutInvariants, CreatedHeadSitsAtItsCreatingMessage)
{
    for (const RenderPage& page : pages)
        for (const RenderElement* creation : of(page, RenderKind::Creation)) {
            // The creation element carries the index of the message. Its receiver must name that
            // same message as its creator, which ties the arrow to the one head it may point at.
            TDFMessage* message = objects[creation->object]->toMessage();
            ASSERT_TRUE(message && message->to_ && message->to_->creator_ == message);
            const RenderElement* target = nullptr;
            for (const RenderElement* head : of(page, RenderKind::LifelineHead))
                if (head->object == indexOf(message->to_))
                    target = head;
            ASSERT_TRUE(target);
            const RenderElement& head = *target;
            // The arrow meets the head at half its height. It may end at the left or the right
            // edge, depending on the side it comes from.
            EXPECT_DOUBLE_EQ((head.y + head.y2) / 2, creation->y);
            EXPECT_TRUE(creation->x2 == head.x || creation->x2 == head.x2);
        }
}

TEST_P(LayoutInvariants, DeletionEndsItsLifeline)
{
    for (const RenderPage& page : pages)
        for (const RenderElement* mark : of(page, RenderKind::DeletionMark)) {
            // The mark is centred on the end of the lifeline, so the lowest piece in its column
            // has to stop at the middle of the mark and not at its top or bottom.
            double bottom = -1e9;
            for (const RenderElement* line : of(page, RenderKind::Lifeline))
                if (line->column == mark->column)
                    bottom = std::max(bottom, line->y2);
            EXPECT_DOUBLE_EQ(bottom, (mark->y + mark->y2) / 2) << page.title(*mark);
        }
}

TEST_P(LayoutInvariants, FrameContainsTheRowsOfItsLoop)
{
    for (const RenderPage& page : pages)
        for (const RenderElement* frame : of(page, RenderKind::LoopFrame)) {
            TDFLoopStart* loop = objects[frame->object]->toLoopStart();
            ASSERT_TRUE(loop);
            // A loop with no end takes in all later objects. For a frame of object 5 whose loop
            // ends at object 12, the elements of objects 6 to 12 are checked.
            const int last = loop->loop_end_ ? indexOf(loop->loop_end_) : int(objects.size());
            // Heads, lifelines, bars, bands and nested frames are left out because they can span
            // rows other than that of their own object. The lower and the higher of y and y2 are
            // taken, since an element need not run downwards.
            for (const RenderElement& e : page.elements)
                if (e.object > frame->object && e.object <= last && e.kind != RenderKind::LifelineHead
                    && e.kind != RenderKind::Lifeline && e.kind != RenderKind::ActivationBar
                    && e.kind != RenderKind::LoopFrame && e.kind != RenderKind::ThreadBand) {
                    EXPECT_GE(std::min(e.y, e.y2), frame->y) << page.title(e);
                    EXPECT_LE(std::max(e.y, e.y2), frame->y2) << page.title(e);
                }
        }
}

TEST_P(LayoutInvariants, FrameHoldsItsLabel)
{
    for (const RenderPage& page : pages)
        for (const RenderElement* frame : of(page, RenderKind::LoopFrame)) {
            // A frame without text has no label to place. For the others text_x is the left edge
            // of the label, and only the horizontal extent is checked here.
            if (frame->text_size == 0)
                continue;
            EXPECT_GE(frame->text_x, frame->x) << shownText(page, *frame);
            EXPECT_LE(frame->text_x + frame->text_width, frame->x2) << shownText(page, *frame);
        }
}

TEST_P(LayoutInvariants, TimeLabelsAreTheReadersTimeTexts)
{
    // The time texts of all objects are collected first, so a label passes only if it matches one
    // of them exactly, unit and spacing included.
    std::set<QString> times;
    for (TDFObject* object : objects)
        times.insert(trace->reader->strTime(object->time_));
    for (const RenderPage& page : pages)
        for (const RenderElement* label : of(page, RenderKind::TimeLabel))
            EXPECT_TRUE(times.count(page.text(*label).toString())) << shownText(page, *label);
}

// The count runs over all pages together, so a message drawn on both sides of a page cut fails
// just like one that was lost. Ordinary arrows, self-calls and creations count; return arrows do
// not.
TEST_P(LayoutInvariants, EveryDrawnMessageHasExactlyOneArrow)
{
    std::map<int, int> arrows;
    for (const RenderPage& page : pages)
        for (const RenderElement& e : page.elements)
            if (e.kind == RenderKind::MessageArrow || e.kind == RenderKind::SelfCall
                || e.kind == RenderKind::Creation) {
                ASSERT_TRUE(objects[e.object]->toMessage());
                ++arrows[e.object];
            }
    // With an instance filter a message may be missing, but one that is drawn must still be drawn
    // once. Without a filter, a missing message reads as 0 from the map and fails.
    const bool filtered = *GetParam().instances != 0;
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]->toMessage()) {
            if (filtered && !arrows.count(int(i)))
                continue; // between two instances left out
            EXPECT_EQ(arrows[int(i)], 1) << "#" << i;
        }
}

// Each pair of labels on a page is compared once, whatever kinds of element they belong to. The
// measurer is the one that the layout used, so the heights agree with the stored widths.
TEST_P(LayoutInvariants, NoTwoLabelsOverlap)
{
    for (const RenderPage& page : pages) {
        std::vector<const RenderElement*> labels;
        for (const RenderElement& e : page.elements)
            if (e.text_size != 0)
                labels.push_back(&e);
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const RenderElement &a = *labels[i], &b = *labels[j];
                // text_y is the baseline, so the box reaches up by the ascent and down by the
                // descent. With an ascent of 9 and a descent of 3, baselines at 50 and 62 give
                // boxes from 41 to 53 and from 53 to 65. They only touch, which counts as apart.
                const double aTop = a.text_y - measurer.ascent(*a.style),
                             aBottom = a.text_y + measurer.descent(*a.style);
                const double bTop = b.text_y - measurer.ascent(*b.style),
                             bBottom = b.text_y + measurer.descent(*b.style);
                const bool apart = a.text_x + a.text_width <= b.text_x || b.text_x + b.text_width <= a.text_x
                    || aBottom <= bTop || bBottom <= aTop;
                EXPECT_TRUE(apart) << shownText(page, a) << " / " << shownText(page, b) << " on page "
                                   << page.number;
            }
    }
}

TEST_P(LayoutInvariants, EveryElementLiesOnItsPage)
{
    for (const RenderPage& page : pages)
        for (const RenderElement& e : page.elements) {
            // An arrow pointing left has x2 smaller than x, so the smaller and larger ends are
            // worked out before they are compared with the page's edges.
            EXPECT_GE(std::min(e.x, e.x2), 0);
            EXPECT_GE(std::min(e.y, e.y2), 0);
            EXPECT_LE(std::max(e.x, e.x2), page.width);
            EXPECT_LE(std::max(e.y, e.y2), page.height);
            // The style is a pointer, and the label check above reads through it without testing
            // it, so no element may lack one.
            EXPECT_TRUE(e.style);
        }
}

// A lifeline that goes on over a page cut needs its head repeated on the next page. The head must
// be in the same column and end no lower than the line begins.
TEST_P(LayoutInvariants, EveryPageShowsTheHeadsOfItsLifelines)
{
    for (const RenderPage& page : pages)
        for (const RenderElement* line : of(page, RenderKind::Lifeline)) {
            bool headed = false;
            for (const RenderElement* head : of(page, RenderKind::LifelineHead))
                headed = headed || (head->column == line->column && head->y2 <= line->y);
            EXPECT_TRUE(headed) << "column " << line->column << " page " << page.number;
        }
}

INSTANTIATE_TEST_SUITE_P(Traces, LayoutInvariants, ::testing::ValuesIn(layoutCases),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

} // namespace

namespace {

// Under the deterministic measurer the calls trace has known places: the
// example configuration's title style is 11-pixel bold (7.7 a character),
// the message style 12-pixel (7.2 a character), the time style 8-pixel.
TEST(LayoutGeometry, CallsTraceHeadsAndFirstArrow)
{
    ReadTrace trace("calls");
    FixedTextMeasurer measurer;
    RenderLayout layout(*trace.reader, measurer, RenderOptions());
    ASSERT_EQ(layout.pageCount(), 1);
    ASSERT_EQ(layout.rowCount(), 6);
    RenderPage page;
    layout.layoutPage(0, page);

    // The head is looked up by object 0, while the arrow is simply the first one in drawing order,
    // so the order of the display list matters here.
    const RenderElement* head = nullptr;
    const RenderElement* arrow = nullptr;
    for (const RenderElement& e : page.elements) {
        if (e.kind == RenderKind::LifelineHead && e.object == 0)
            head = &e;
        if (e.kind == RenderKind::MessageArrow && !arrow)
            arrow = &e;
    }
    ASSERT_TRUE(head && arrow);
    // Time gutter 10 + "3 us" (20) + 8; columns from 66; "Controller#0" is 93 wide, its box 109.
    EXPECT_DOUBLE_EQ(head->x, 78);
    // "Controller#0" has 12 characters of 7.7, which is 92.4 and is rounded up to 93. With 16 for
    // padding the box is 109 wide, and 78 + 109 = 187.
    EXPECT_DOUBLE_EQ(head->x2, 187);
    EXPECT_DOUBLE_EQ(head->y, 10);
    EXPECT_DOUBLE_EQ(head->y2, 31);
    EXPECT_EQ(shownText(page, *head), "Controller#0");
    // The first row lies one row (30) below the heads; Sensor's box is 101 wide.
    EXPECT_EQ(arrow->object, 3);
    // The arrow starts at the middle of the first box, (78 + 187) / 2 = 132.5.
    EXPECT_DOUBLE_EQ(arrow->x, 132.5);
    EXPECT_DOUBLE_EQ(arrow->x2, 249.5);
    // The heads end at 31, and one row of 30 below that is 61.
    EXPECT_DOUBLE_EQ(arrow->y, 61);
    EXPECT_EQ(shownText(page, *arrow), "poll");
    // "poll" has 4 characters of 7.2, which is 28.8 and is rounded up to 29. The arrow's middle is
    // (132.5 + 249.5) / 2 = 191, and half the width to the left of it is 176.5.
    EXPECT_DOUBLE_EQ(arrow->text_x, 176.5);
    EXPECT_DOUBLE_EQ(arrow->text_y, 54.6);
}

// A message with no name of its own is labelled with its static message's
// name, and its return arrow goes back at the return's row.
TEST(LayoutGeometry, UnnamedMessageShowsItsStaticName)
{
    ReadTrace trace("calls");
    FixedTextMeasurer measurer;
    RenderLayout layout(*trace.reader, measurer, RenderOptions());
    RenderPage page;
    layout.layoutPage(0, page);
    // The labels are collected in drawing order and compared as a whole list, so a missing, extra
    // or misplaced arrow fails as well.
    std::vector<std::string> labels;
    for (const RenderElement& e : page.elements)
        if (e.kind == RenderKind::MessageArrow)
            labels.push_back(shownText(page, e));
    EXPECT_EQ(labels, (std::vector<std::string> { "poll", "read", "filter" }));
}

// A page keeps its texts and tooltips itself: a copy shows them all, and
// the page it was copied from can be laid out again meanwhile.
TEST(LayoutPages, CopyKeepsTextsAndTitles)
{
    ReadTrace trace("annotations");
    FixedTextMeasurer measurer;
    RenderLayout layout(*trace.reader, measurer, RenderOptions());
    std::vector<RenderPage> pages = allPages(layout);
    // The copy is made before the move and before the new layout. If its elements still referred
    // to texts held by the first page, laying that page out again would change or invalidate what
    // the copy shows.
    const RenderPage copy = pages[0];
    RenderPage moved = std::move(pages[0]);
    RenderPage& page = pages[0];
    // The page has just been moved from, so this also checks that layoutPage can fill a used page
    // object and give the same titles again.
    layout.layoutPage(0, page);
    ASSERT_EQ(copy.elements.size(), moved.elements.size());
    for (size_t i = 0; i < copy.elements.size(); ++i) {
        EXPECT_EQ(shownText(copy, copy.elements[i]), shownText(moved, moved.elements[i]));
        EXPECT_EQ(copy.title(copy.elements[i]), moved.title(moved.elements[i]));
        EXPECT_EQ(copy.title(copy.elements[i]), page.title(page.elements[i]));
    }
}

// Loop and thread-state names are shown as they are: a marker such as "%1"
// inside one is text, not a place for the numbers beside it.
struct NamedLabelCase {
    const char* name;
    const char* trace;
    RenderKind kind;
    const char* label; ///< the first label of that kind
};

// Filling in the name and then the number with chained arg calls would break these. For a pattern
// "%1 (%2 iterations)", the name gives "a %1 b (%2 iterations)", and the next call would put the 2
// inside the name.
const NamedLabelCase namedLabelCases[] = {
    { "loop_frame", "loops", RenderKind::LoopFrame, "a %1 b (2 iterations)" },
    { "thread_state", "threads", RenderKind::ThreadBand, "a %1 b 10" },
};

void PrintTo(const NamedLabelCase& row, std::ostream* out) { *out << row.name; }

class NamedLabels : public ::testing::TestWithParam<NamedLabelCase> { };

TEST_P(NamedLabels, KeepMarkersInNames)
{
    ReadTrace trace(GetParam().trace);
    // The names are set in the model before the layout is built. All loops and states are renamed,
    // so whichever label comes first has the marker. A thread record may have no state, hence the
    // check.
    for (TDFObject* object : trace.objects()) {
        if (TDFLoopStart* loop = object->toLoopStart())
            loop->setName("a %1 b");
        if (TDFThreadInfo* info = object->toThreadInfo())
            if (info->state_)
                info->state_->setName("a %1 b");
    }
    FixedTextMeasurer measurer;
    RenderLayout layout(*trace.reader, measurer, RenderOptions());
    RenderPage page;
    layout.layoutPage(0, page);
    const RenderKind kind = GetParam().kind;
    // Elements of the kind that carry no text are passed over, as the case describes the first
    // label and not the first element.
    const auto first = std::find_if(page.elements.begin(), page.elements.end(),
        [&](const RenderElement& e) { return e.kind == kind && e.text_size != 0; });
    // This has to stop the test when nothing is found, because the next line reads through the
    // iterator.
    ASSERT_NE(first, page.elements.end());
    EXPECT_EQ(shownText(page, *first), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Names, NamedLabels, ::testing::ValuesIn(namedLabelCases),
    [](const ::testing::TestParamInfo<NamedLabelCase>& info) { return info.param.name; });

} // namespace
