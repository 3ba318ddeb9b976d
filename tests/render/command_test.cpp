// tdf render as a user runs it: usage errors, outputs, numbered files, pages too large, exit statuses.
#include "render_support.h"
#include "tool_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// A trace of `calls` messages from Controller to Sensor, each answered.
QByteArray callTrace(int calls)
{
    // Each call adds a message line and a return line, and each of the two becomes one row of the
    // diagram. callTrace(2) therefore fills 4 rows and callTrace(3) fills 6, which the page counts
    // below rely on.
    QByteArray trace = "SF 1 1 1\nCS 1\nNI 1 1\nNI 2 2\n";
    for (int i = 0; i < calls; ++i)
        trace += "CI 1\nME 11 2 \"poll\"\nMR 11\n";
    return trace;
}

// The options go between "render" and the definitions file. The error is the whole of standard
// error, closing newline included, since the test compares for equality.
struct UsageCase {
    const char* name;
    QStringList options;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failure would describe the row by its raw bytes.
void PrintTo(const UsageCase& row, std::ostream* out) { *out << row.name; }

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Rows about another option also pass "-o -", because a missing output is an
// error of its own and would hide the one meant.
const UsageCase usageCases[] = {
    { "no_output", {}, "tdf: render: no output file given (-o FILE)\n" },
    { "unknown_extension", { "-o", "out.txt" },
        "tdf: render: out.txt: the output's extension must be .svg, .png, .pdf or .html\n" },
    { "page_size_zero", { "-o", "-", "--page-size", "0" },
        "tdf: render: --page-size wants a number of rows from 1, not '0'\n" },
    { "page_size_word", { "-o", "-", "--page-size", "many" },
        "tdf: render: --page-size wants a number of rows from 1, not 'many'\n" },
    { "negative_from", { "-o", "-", "--from", "-3" },
        "tdf: render: --from wants an object index, not '-3'\n" },
    { "from_after_to", { "-o", "-", "--from", "9", "--to", "2" },
        "tdf: render: --from 9 comes after --to 2\n" },
    { "jobs_zero", { "-o", "-", "--jobs", "0" },
        "tdf: render: --jobs wants a number of threads from 1 to 1024, not '0'\n" },
    { "unknown_scale", { "-o", "-", "--scale", "log" },
        "tdf: render: --scale knows only 'logical' and 'time', not 'log'\n" },
};

class RenderUsage : public ::testing::TestWithParam<UsageCase> { };

// Status 2 stands for a command that is refused before anything is drawn, as opposed to status 1
// in the tests below, where drawing or writing went wrong. Standard output must stay empty even
// where the output asked for is "-".
TEST_P(RenderUsage, IsRefusedWithOneLineAndStatusTwo)
{
    QStringList arguments = { "render" };
    arguments += GetParam().options;
    arguments << fixture("defs.tdf");
    const ToolRun run = runTool(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.toStdString(), GetParam().error);
    EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Options, RenderUsage, ::testing::ValuesIn(usageCases),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

TEST(RenderCommand, DashWritesSvgOnStandardOutput)
{
    // With the SVG on standard output, the page count has to go to standard error, or it would end
    // up inside the picture.
    const ToolRun run = runTool(
        { "render", "-c", example("uml.tcf"), "-o", "-", fixture("defs.tdf"), fixture("calls.tdf") });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.toStdString(), "1 page written\n");
    QFile golden(FIXTURE_DIR "/golden/calls.svg");
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // The comparison is byte for byte, so any change to the SVG's text, even one that looks the
    // same when drawn, needs a new golden file. EXPECT_TRUE keeps a failure from printing both
    // files in full.
    EXPECT_TRUE(run.out == golden.readAll());
}

TEST(RenderCommand, TracesOfOneFileGetNumberedFiles)
{
    ScratchFolder scratch;
    // The NT line parts the two traces within one input. The input reaches the tool through the
    // last "-" argument, which stands for standard input.
    const QByteArray input = callTrace(2) + "NT\n" + callTrace(3);
    const ToolRun run = runTool({ "render", "-c", example("uml.tcf"), "--page-size", "4", "-o",
                                    scratch.path("run.svg"), fixture("defs.tdf"), "-" },
        input);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Two rows a call: 4 rows for the first trace, 6 for the second.
    EXPECT_EQ(run.err.toStdString(), "3 pages written\n");
    // With 4 rows a page, the first trace fits one page and gets only its trace number, while the
    // second needs two and gets a page number as well. Comparing the whole listing also shows that
    // no plain run.svg or other extra file is left.
    EXPECT_EQ(QDir(scratch.path("")).entryList(QDir::Files, QDir::Name),
        QStringList({ "run-1.svg", "run-2-1.svg", "run-2-2.svg" }));
}

TEST(RenderCommand, OneTraceOfSeveralPagesGetsPageNumbers)
{
    // Two calls make 4 rows, so 2 rows a page give 2 pages. With a single trace the number in the
    // file name counts pages, not traces as in the test above.
    ScratchFolder scratch;
    const ToolRun run = runTool({ "render", "-c", example("uml.tcf"), "--page-size", "2", "-o",
                                    scratch.path("run.png"), fixture("defs.tdf"), "-" },
        callTrace(2));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "2 pages written\n");
    EXPECT_EQ(
        QDir(scratch.path("")).entryList(QDir::Files, QDir::Name), QStringList({ "run-1.png", "run-2.png" }));
}

// The number of calls sets the page's height. Both expected messages fit 65 plus 62 a call: 600
// calls give 37265 and 250 give 15565. A change to the row height or the margins changes these
// texts too.
struct TooLargeCase {
    const char* name;
    const char* file;
    int calls;
    const char* error;
};

void PrintTo(const TooLargeCase& row, std::ostream* out) { *out << row.name; }

const TooLargeCase tooLargeCases[] = {
    { "png_taller_than_32767", "big.png", 600,
        "tdf: page 1 is 271 x 37265 pixels, more than a PNG page can hold (32767 pixels a side): draw fewer "
        "rows "
        "per page (--page-size) or fewer columns (--instances)\n" },
    { "pdf_taller_than_14400", "big.pdf", 250,
        "tdf: page 1 is 271 x 15565 points, more than a PDF page can hold (14400 points a side): draw fewer "
        "rows "
        "per page (--page-size) or fewer columns (--instances)\n" },
};

class RenderTooLarge : public ::testing::TestWithParam<TooLargeCase> { };

// 600 calls make 1200 rows, so a page size of 2000 keeps them all on one page. A size below the
// row count would split the trace, and the pages might then fit the format.
TEST_P(RenderTooLarge, IsReportedWithWhatToDoAndNotWritten)
{
    ScratchFolder scratch;
    const ToolRun run = runTool({ "render", "-c", example("uml.tcf"), "--page-size", "2000", "-o",
                                    scratch.path(GetParam().file), fixture("defs.tdf"), "-" },
        callTrace(GetParam().calls));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.toStdString(), std::string(GetParam().error) + "0 pages written\n");
    EXPECT_FALSE(QFile::exists(scratch.path(GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderTooLarge, ::testing::ValuesIn(tooLargeCases),
    [](const ::testing::TestParamInfo<TooLargeCase>& info) { return info.param.name; });

TEST(RenderCommand, AnOutputThatCannotBeWrittenIsReported)
{
    ScratchFolder scratch;
    // The folder "missing" does not exist in the scratch folder, and the tool is expected to
    // report that rather than create it.
    const QString path = scratch.path("missing/run.svg");
    const ToolRun run = runTool(
        { "render", "-c", example("uml.tcf"), "-o", path, fixture("defs.tdf"), fixture("calls.tdf") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err.toStdString(), QString("tdf: cannot write %1\n0 pages written\n").arg(path).toStdString());
}

// The parameter is the output's extension, which selects the format, and also the test's name.
class RenderFullDisk : public ::testing::TestWithParam<const char*> { };

// A page small enough to stay in the file's buffer meets the full disk only
// when the buffer is written out: it is not written for all that.
TEST_P(RenderFullDisk, IsReported)
{
    ScratchFolder scratch;
    const QString path = scratch.path(QString("run.") + GetParam());
    // On Linux /dev/full can be opened for writing, but writes to it fail as on a disk with no
    // space left. The link gives it a name with the extension that the tool needs.
    ASSERT_TRUE(QFile::link("/dev/full", path));
    const ToolRun run = runTool(
        { "render", "-c", example("uml.tcf"), "-o", path, fixture("defs.tdf"), fixture("calls.tdf") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.err.toStdString(), QString("tdf: cannot write %1\n0 pages written\n").arg(path).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Formats, RenderFullDisk, ::testing::Values("svg", "png", "pdf"),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(RenderCommand, ErrorsInTheTraceGiveStatusOneAndTheDiagramAnyway)
{
    ScratchFolder scratch;
    // The bad line follows a complete call, so there is something to draw. Only the end of
    // standard error is compared, as the report of the bad line comes before the page count.
    const ToolRun run = runTool(
        { "render", "-c", example("uml.tcf"), "-o", scratch.path("run.svg"), fixture("defs.tdf"), "-" },
        callTrace(1) + "ZZ\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.endsWith("1 page written\n")) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(scratch.path("run.svg")));
}

TEST(RenderCommand, AMissingTraceFileGivesStatusTwo)
{
    // An input that cannot be opened counts with the usage errors and gives 2, whereas a faulty
    // line inside a readable trace gives 1.
    ScratchFolder scratch;
    const ToolRun run = runTool({ "render", "-o", scratch.path("run.svg"), scratch.path("absent.tdf") });
    EXPECT_EQ(run.exitCode, 2);
}

} // namespace
