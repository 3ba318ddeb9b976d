// tdf on real traces: diagnostics, summaries, the dump and rewriting with cat.
#include "tool_support.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the tool over the bundled sample and the suite's fixtures and compares exit codes and
// outputs. The tests of check, stats and dump judge a single run, while the cat tests chain
// several: the rewritten records go into a second run, through standard input or a temporary file,
// and its dump is compared with that of the original files. A parameterised suite at the end sends
// the output to a full device. The sample's totals, such as 348 objects, are repeated in several
// tests and have to change together.
QStringList sampleFiles() { return { example("sample_defs.tdf"), example("sample.tdf") }; }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The file lives only as long as `dir`, so the caller must keep that alive while using the
// returned path. The QFile closes on return, which writes its buffer out before a tool run reads
// the file.
QString writeTemp(QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return file.fileName();
}

// The dump without time stamps, for traces written without time records.
QByteArray withoutTimes(QByteArray dump)
{
    // The leading space goes too, so "a time=120 b" becomes "a b".
    return QString::fromUtf8(dump).remove(QRegularExpression(" time=\\d+")).toUtf8();
}

TEST(ToolTraces, ExamplesCheckClean)
{
    ToolRun run = runTool(QStringList { "check", "-c", example("uml.tcf") } + sampleFiles());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "348 objects, 2 definition blocks, 0 errors, 0 warnings\n");
}

TEST(ToolTraces, DiagnosticsAsErrorPrintsThemAndExitOne)
{
    ToolRun run = runTool({ "check", fixture("errors.tdf") });
    EXPECT_EQ(run.exitCode, 1);
    // Diagnostics carry the path as given on the command line, so the expected text is built from
    // the same fixture path.
    QByteArray file = fixture("errors.tdf").toLocal8Bit();
    EXPECT_EQ(run.err,
        file + ":2:unknown opcode or unexpected opcode\n" + file + ":3:definition block not found (SF)\n");
    EXPECT_EQ(run.out, "0 objects, 0 definition blocks, 2 errors, 0 warnings\n");
}

TEST(ToolTraces, MissingFileAmongOthersStillReadsTheRest)
{
    ToolRun run = runTool({ "check", "/nonexistent.tdf", fixture("small.tdf") });
    // A file that can't be opened gives 2 rather than the 1 of reported errors, although the
    // failure is also counted as one error in the summary.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "error:Can't open file \"/nonexistent.tdf\"\n");
    EXPECT_EQ(run.out, "6 objects, 1 definition blocks, 1 errors, 0 warnings\n");
}

TEST(ToolTraces, StatsJsonHoldsEveryTraceOfTheFile)
{
    ToolRun run = runTool(QStringList { "stats", "--json" } + sampleFiles());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QJsonObject stats = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(stats["objects"].toInt(), 348);
    EXPECT_EQ(stats["traces"].toInt(), 2);
    EXPECT_EQ(stats["definition_blocks"].toInt(), 2);
    // One less than the number of traces, since the record stands between two of them.
    EXPECT_EQ(stats["kinds"].toObject()["new_trace"].toInt(), 1);
    EXPECT_EQ(stats["instances"].toObject()["destroyed"].toInt(), 4);
    EXPECT_EQ(stats["messages"].toObject()["unanswered"].toInt(), 1);
    EXPECT_EQ(stats["first_time"].toString(), "0 us");
    EXPECT_EQ(stats["last_time"].toString(), "22530 us");
    EXPECT_EQ(stats["errors"].toInt(), 0);
}

TEST(ToolTraces, StatsTimeFormat)
{
    ToolRun run = runTool({ "stats", "--time-format", "%ss %mms %uus", fixture("small.tdf") });
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // Label and newline enclose the value, so this also checks that zero units of the format are
    // dropped: "100ms", not "0s 100ms 0us".
    EXPECT_TRUE(run.out.contains("first time: 100ms\n")) << run.out.constData();
    EXPECT_TRUE(run.out.contains("last time: 110ms\n")) << run.out.constData();
    EXPECT_TRUE(run.out.contains("smallest time step: 2ms\n")) << run.out.constData();
}

TEST(ToolTraces, DumpMatchesGolden)
{
    ToolRun run = runTool({ "dump", fixture("small.tdf") });
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // Compared byte for byte, so a change to the dump's text format needs a new small.dump as
    // well.
    EXPECT_EQ(run.out, readAll(fixture("small.dump")));
}

TEST(ToolTraces, DumpJsonHasBlocksAndTraces)
{
    ToolRun run = runTool(QStringList { "dump", "--json" } + sampleFiles());
    ASSERT_EQ(run.exitCode, 0);
    QJsonObject dump = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(dump["definition_blocks"].toArray().size(), 2);
    ASSERT_EQ(dump["traces"].toArray().size(), 2);
    // Each trace is itself an array of objects; the first index picks the trace, the second the
    // object.
    QJsonObject first = dump["traces"].toArray()[0].toArray()[0].toObject();
    EXPECT_EQ(first["index"].toInt(), 0);
    EXPECT_EQ(first["kind"].toString(), "thread");
}

TEST(ToolTraces, CatWithDefinitionsAndTimesReadsBackToTheSameModel)
{
    ToolRun cat = runTool(QStringList { "cat", "--definitions", "--times" } + sampleFiles());
    ASSERT_EQ(cat.exitCode, 0) << cat.err.constData();
    // The newlines on both sides match only a record alone on its line, here the single boundary
    // between the two traces.
    EXPECT_EQ(cat.out.count("\nNT\n"), 1);

    ToolRun check = runTool({ "check", "-" }, cat.out);
    EXPECT_EQ(check.err, "");
    EXPECT_EQ(check.out, "348 objects, 2 definition blocks, 0 errors, 0 warnings\n");

    ToolRun original = runTool(QStringList { "dump" } + sampleFiles());
    ToolRun rewritten = runTool({ "dump", "-" }, cat.out);
    // Comparing whole dumps covers the dumped details of the model, where the summary above covers
    // only its counts.
    EXPECT_EQ(rewritten.out, original.out);
}

TEST(ToolTraces, CatWithoutDefinitionsNeedsThemAheadAndLosesNothing)
{
    ToolRun cat = runTool(QStringList { "cat" } + sampleFiles());
    ASSERT_EQ(cat.exitCode, 0);
    EXPECT_FALSE(cat.out.contains("DB "));
    QTemporaryDir dir;
    QString written = writeTemp(dir, "written.tdf", cat.out);

    ToolRun original = runTool(QStringList { "dump" } + sampleFiles());
    // The definitions file has to come first, because the rewritten records refer to blocks they
    // don't contain.
    ToolRun rewritten = runTool({ "dump", example("sample_defs.tdf"), written });
    EXPECT_EQ(rewritten.err, "");
    // cat ran without --times here, so the stamps are taken out of both sides before comparing.
    EXPECT_EQ(withoutTimes(rewritten.out), withoutTimes(original.out));
}

struct FullDiskRow {
    const char* name;
    const char* command;
    const char* report;
};

// GoogleTest appends this to the test's name, so a row's name must be unique and hold only
// letters, digits and underscores.
std::string fullDiskRowName(const ::testing::TestParamInfo<FullDiskRow>& info) { return info.param.name; }

class ToolOnAFullDisk : public ::testing::TestWithParam<FullDiskRow> { };

// An output cut short must not pass for a complete one.
TEST_P(ToolOnAFullDisk, ReportsTheOutputIncomplete)
{
    // /dev/full can be opened, but writes to it fail for lack of space, so the failure shows only
    // once output is really written.
    ToolRun run = runToolWritingTo("/dev/full", QStringList { GetParam().command } + sampleFiles());
    // The sample itself reads without errors, so this code comes from the failed output alone.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolOnAFullDisk,
    ::testing::Values(FullDiskRow { "Cat", "cat", "tdf: the records could not be written completely\n" },
        FullDiskRow { "Dump", "dump", "tdf: the dump could not be written completely\n" }),
    fullDiskRowName);

} // namespace
