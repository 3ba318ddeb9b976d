// The walk over a long trace shared among threads: the same layout as on one thread.
#include "render_support.h"

#include "error.h"
#include "renderlayout.h"
#include "textmeasurer.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// Blocks of calls, a creation and a deletion, nested calls in a loop, a
// call from the world, annotations and thread states, one after another:
// a trace long enough for its walk to be cut into stretches, whose bars,
// frames and lifelines cross the stretches' ends.
QByteArray longTrace(int blocks)
{
    // Instances 1, 3 and 4 are introduced once, ahead of the loop. Number 2 has no NI line: the
    // first call of a block addresses it, and the DI line at the block's end ends it, so its
    // lifelines are short and many.
    QByteArray trace = "NI 1 1\nNI 3 3\nNI 4 4\n";
    for (int block = 0; block < blocks; ++block) {
        const QByteArray n = QByteArray::number(block);
        // The steps between blocks are uneven: blocks 3, 4 and 5 get the times 39, 56 and 50, so a
        // time may also lie below the one before it.
        trace += "TM " + QByteArray::number(10 * block + (block % 7) * (block % 5)) + "\n";
        trace += "TI 1 " + QByteArray::number(block % 2) + " 10 \"main\"\n";
        trace += "CI 1\nME 16 2 \"Sensor\"\nMR 16\n";
        // Every third block has this pair and every fourth the AC line below, so neighbouring
        // blocks differ in length and the mix repeats only after twelve.
        if (block % 3 == 0)
            trace += "SY \"all in step\" 1 3 4\nGL 1 103 \"spike\"\n";
        trace += "CI 1\nME 12 2 \"read " + n + "\"\nMR 12\n";
        trace += "LS " + QByteArray::number(block % 3 + 2) + "\n";
        // The second ME opens a call of 3 inside its own "filter" call. The MR here ends only the
        // inner one; the outer stays open over the AC line until the MR before LE.
        trace += "CI 1\nME 13 3 \"filter\"\nME 13 3 \"inner\"\nMR 13\n";
        if (block % 4 == 0)
            trace += "AC \"calibrate " + n + "\" 3\n";
        trace += "MR 13\nLE\n";
        trace += "CI 0\nME 17 4 \"tick\"\nMR 17\n";
        trace += "NO \"step " + n + "\"\n";
        trace += "CI 1\nME 15 2\nMR 15\nDI 2 15\n";
    }
    return trace;
}

struct WalkCase {
    const char* name;
    int page_size;
    const char* instances; ///< comma-separated, empty for all
    long from, to;
    bool scale_time;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `WalkCase`. Without it a failing case would be printed as raw bytes.
void PrintTo(const WalkCase& row, std::ostream* out) { *out << row.name; }

const WalkCase walkCases[] = {
    { "whole_trace", 1000, "", -1, -1, false },
    { "small_pages", 7, "", -1, -1, false },
    { "one_instance_and_the_others", 1000, "3", -1, -1, false },
    { "a_range", 500, "", 10000, 30000, false },
    { "by_time", 1000, "", -1, -1, true },
};

// Whether two elements agree in every field, texts and titles by content.
bool sameElement(const RenderPage& a, const RenderElement& x, const RenderPage& b, const RenderElement& y)
{
    // Texts and titles are asked of the page that holds the element, hence the two page
    // parameters. Coordinates are compared exactly, without a tolerance: the thread count may not
    // change even a rounding.
    return x.kind == y.kind && x.x == y.x && x.y == y.y && x.x2 == y.x2 && x.y2 == y.y2 && x.style == y.style
        && a.text(x) == b.text(y) && x.text_x == y.text_x && x.text_y == y.text_y
        && x.text_width == y.text_width && x.object == y.object && x.column == y.column && x.level == y.level
        && x.flags == y.flags && x.glyph_type == y.glyph_type && x.colour.red == y.colour.red
        && x.colour.green == y.colour.green && x.colour.blue == y.colour.blue && a.title(x) == b.title(y);
}

class LayoutWalk : public ::testing::TestWithParam<WalkCase> { };

TEST_P(LayoutWalk, SharedAmongThreadsGivesThePagesOfOneThread)
{
    const WalkCase& row = GetParam();
    ScratchFolder scratch;
    QFile file(scratch.path("long.tdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(longTrace(2500));
    // Closing flushes what `QFile` still buffers, so the reader finds the whole trace on disk.
    file.close();
    ReadTrace trace("empty");
    trace.reader->readFile(file.fileName());
    ASSERT_EQ(Error::error_count_, 0);

    RenderOptions options;
    options.page_size = row.page_size;
    options.from = row.from;
    options.to = row.to;
    options.scale_time = row.scale_time;
    // Splitting an empty string would give a list with one empty name, not an empty list, so the
    // option is left at its default.
    if (*row.instances)
        options.instances = QString(row.instances).split(',');
    FixedTextMeasurer measurer;
    const RenderLayout one(*trace.reader, measurer, options, 1);
    const std::vector<RenderPage> expected = allPages(one);
    // A shorter trace could pass without being cut at all. With 2500 blocks the limit asks for
    // more than 16 objects a block on average.
    ASSERT_GT(trace.reader->objects_.count, 40000) << "the trace should be long enough to be cut";
    for (const int jobs : { 2, 3, 8 }) {
        const RenderLayout shared(*trace.reader, measurer, options, jobs);
        const std::vector<RenderPage> pages = allPages(shared);
        // Sizes are asserted, not expected, because the loops below index both sides with the same
        // number.
        ASSERT_EQ(pages.size(), expected.size()) << jobs;
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << jobs << " threads, page " << p);
            EXPECT_EQ(pages[p].width, expected[p].width);
            EXPECT_EQ(pages[p].height, expected[p].height);
            EXPECT_EQ(pages[p].first_object, expected[p].first_object);
            EXPECT_EQ(pages[p].last_object, expected[p].last_object);
            ASSERT_EQ(pages[p].elements.size(), expected[p].elements.size());
            for (size_t e = 0; e < pages[p].elements.size(); ++e)
                ASSERT_TRUE(sameElement(pages[p], pages[p].elements[e], expected[p], expected[p].elements[e]))
                    << "element " << e << " of object " << expected[p].elements[e].object << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Traces, LayoutWalk, ::testing::ValuesIn(walkCases),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

} // namespace
