// tdf render -o FILE.html: its usage errors, the pages it writes and what they hold.
#include "tool_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs `tdf render` and judges it from outside, by its exit code, its outputs and the files it
// leaves. The table of usage cases pairs a command line with the one line of complaint expected,
// and a single parameterized test runs them all. The remaining tests write pages into a temporary
// folder of their own and search the raw bytes of the HTML, without opening it in a browser. They
// cover how pages are named and numbered, how names from a trace are escaped, what happens when
// the output cannot be written, and which scale a page starts with.
struct RenderUsageCase {
    const char* name;
    QStringList arguments;
    const char* errLine;
};

class RenderUsageTest : public ::testing::TestWithParam<RenderUsageCase> { };

TEST_P(RenderUsageTest, FailsWithOneLine)
{
    const RenderUsageCase& c = GetParam();
    // Nothing here creates x.tdf, and since the whole of standard error is compared, a complaint
    // about that file next to the usage error would fail the case.
    ToolRun run = runTool(c.arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.errLine);
}

// The ending of the output file decides which options apply: for x.html the message lists three
// scales, for x.svg only two.
INSTANTIATE_TEST_SUITE_P(RenderHtml, RenderUsageTest,
    ::testing::Values(RenderUsageCase { "NoOutput", { "render", "x.tdf" },
                          "tdf: render: no output file given (-o FILE)\n" },
        RenderUsageCase { "UnknownScale", { "render", "-o", "x.html", "--scale", "warp", "x.tdf" },
            "tdf: render: --scale knows 'logical', 'time' and 'compressed', not 'warp'\n" },
        RenderUsageCase { "CompressedOnlyInPages",
            { "render", "-o", "x.svg", "--scale", "compressed", "x.tdf" },
            "tdf: render: --scale knows only 'logical' and 'time', not 'compressed'\n" },
        RenderUsageCase { "PagesAreWhole", { "render", "-o", "x.html", "--from", "3", "x.tdf" },
            "tdf: render: --from is for SVG, PNG and PDF; an HTML page holds the whole trace\n" },
        RenderUsageCase {
            "NoTraceFile", { "render", "-o", "x.html" }, "tdf: render: no trace file given\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// A page that cannot be opened reads as empty, so the checks for text it must contain fail.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RenderHtml, OnePagePerTraceNumberedWhenThereAreSeveral)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("sample.html");
    ToolRun run = runTool(
        { "render", "-c", example("uml.tcf"), "-o", out, example("sample_defs.tdf"), example("sample.tdf") });
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "2 pages written\n");
    // The number goes before the ending, so sample.html becomes sample-1.html and sample-2.html.
    // Comparing the whole listing also shows that no plain sample.html is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({ "sample-1.html", "sample-2.html" }));
    for (const QString& path : { dir.filePath("sample-1.html"), dir.filePath("sample-2.html") }) {
        const QByteArray page = readAll(path);
        // Self-contained: no script, style sheet or image is fetched from elsewhere.
        EXPECT_FALSE(page.contains("<script src")) << path.toStdString();
        EXPECT_FALSE(page.contains("<link rel=\"stylesheet\"")) << path.toStdString();
        // Both pages bear the name of sample.tdf, although sample_defs.tdf is given first.
        EXPECT_TRUE(page.contains("<title>sample.tdf")) << path.toStdString();
        EXPECT_TRUE(page.contains("\"objects\":\"")) << path.toStdString();
    }
}

TEST(RenderHtml, MarkupInNamesCannotCloseTheDataScript)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("hostile.html");
    ToolRun run = runTool({ "render", "-o", out, QString(VIEWER_FIXTURE_DIR) + "/hostile.tdf" });
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.err, "1 page written\n");
    const QByteArray page = readAll(out);
    EXPECT_FALSE(page.contains("<script>window.injected"));
    EXPECT_FALSE(page.contains("B<!--"));
    EXPECT_TRUE(page.contains("A\\u003c/script>\\u003cscript>window.injected=1\\u003c/script>"));
    // Escaped closing tags do not match this text, so a fourth match would mean that a name had
    // ended a script early.
    EXPECT_EQ(page.count("</script>"), 3); // the settings, the data and the code
}

TEST(RenderHtml, AnUnwritableOutputIsReportedAndLeavesNothing)
{
    QTemporaryDir dir;
    // The folders in this path do not exist, and the run is expected to fail without creating
    // them. The exit code is 1, where a usage error gives 2.
    const QString out = dir.filePath("missing/folder/run.html");
    ToolRun run = runTool({ "render", "-o", out, example("sample_defs.tdf"), example("sample.tdf") });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QString("tdf: %1: cannot write").arg(out).toLocal8Bit()))
        << run.err.constData();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(RenderHtml, TheScaleGivenIsTheOneThePageOpensOn)
{
    QTemporaryDir dir;
    for (const char* scale : { "logical", "time", "compressed" }) {
        // Each scale gets a file of its own, so a page left by the previous round cannot satisfy
        // the check.
        const QString out = dir.filePath(QString("%1.html").arg(scale));
        ToolRun run = runTool({ "render", "-o", out, "--scale", scale, example("sample_defs.tdf") });
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(readAll(out).contains(QString("\"scale\":\"%1\"").arg(scale).toUtf8())) << scale;
    }
}

} // namespace
