// tdf render --jobs: pages laid out on several threads give the same files and reports as on one.
#include "render_support.h"
#include "tool_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

// Every file of a folder by name, with its bytes.
std::vector<std::pair<QString, QByteArray>> filesOf(const QString& folder)
{
    // The listing is sorted by name, so the results for two folders can be compared index by
    // index. A file that cannot be opened fails the test but still gets an entry.
    std::vector<std::pair<QString, QByteArray>> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(folder + "/" + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        files.emplace_back(name, file.readAll());
    }
    return files;
}

// The page size is kept as text because it goes straight onto the command line.
struct JobsCase {
    const char* name;
    const char* fixture; ///< the trace drawn, read after defs.tdf
    const char* output; ///< the file name written, "-" for standard output
    const char* pageSize;
};

void PrintTo(const JobsCase& row, std::ostream* out) { *out << row.name; }

// Traces cut into many pages, so that bars, frames and lifelines cross
// page edges while several threads lay out neighbouring pages.
const JobsCase jobsCases[] = {
    { "svg_files_of_nested_calls", "nested.tdf", "run.svg", "2" },
    { "svg_files_of_loops", "loops.tdf", "run.svg", "1" },
    { "svg_files_of_threads_and_annotations", "annotations.tdf", "run.svg", "2" },
    { "svg_files_of_thread_bands", "threads.tdf", "run.svg", "2" },
    { "svg_on_standard_output", "lifetime.tdf", "-", "2" },
    { "png_files", "nested.tdf", "run.png", "3" },
};

// The first run uses one thread and is the reference. The runs with 3 and 8 threads must match it
// in status, reports, standard output and files.
class RenderJobs : public ::testing::TestWithParam<JobsCase> { };

TEST_P(RenderJobs, GiveTheFilesOfOneThread)
{
    const JobsCase& row = GetParam();
    std::vector<ToolRun> runs;
    std::vector<std::vector<std::pair<QString, QByteArray>>> written;
    for (const char* jobs : { "1", "3", "8" }) {
        // Each run gets a folder of its own, so a file left by one run cannot stand in for a file
        // that another failed to write. The bytes are read before the folder goes out of scope.
        ScratchFolder scratch;
        // The QString makes this a comparison of text; two plain character pointers would be
        // compared by address. For "-" no file is written, the lists stay empty and the comparison
        // of standard output carries the case.
        const QString output = row.output == QString("-") ? QString("-") : scratch.path(row.output);
        runs.push_back(runTool({ "render", "-c", example("uml.tcf"), "--jobs", jobs, "--page-size",
            row.pageSize, "-o", output, fixture("defs.tdf"), fixture(row.fixture) }));
        written.push_back(filesOf(scratch.path("")));
    }
    // The reference has to succeed first, or three runs failing in the same way would count as
    // agreement.
    ASSERT_EQ(runs[0].exitCode, 0) << runs[0].err.toStdString();
    EXPECT_NE(runs[0].err, "1 page written\n") << "the case should make several pages";
    for (size_t run = 1; run < runs.size(); ++run) {
        EXPECT_EQ(runs[run].exitCode, runs[0].exitCode);
        EXPECT_EQ(runs[run].err.toStdString(), runs[0].err.toStdString());
        EXPECT_TRUE(runs[run].out == runs[0].out) << "standard output differs";
        // This must stop the test on a mismatch, because the loop below uses the same index in
        // both lists.
        ASSERT_EQ(written[run].size(), written[0].size());
        for (size_t file = 0; file < written[0].size(); ++file) {
            EXPECT_EQ(written[run][file].first, written[0][file].first);
            EXPECT_TRUE(written[run][file].second == written[0][file].second)
                << written[0][file].first.toStdString() << " differs";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, RenderJobs, ::testing::ValuesIn(jobsCases),
    [](const ::testing::TestParamInfo<JobsCase>& info) { return info.param.name; });

TEST(RenderJobs, ReportPagesThatCannotBeWrittenInPageOrder)
{
    ScratchFolder scratch;
    const QString path = scratch.path("missing/run.svg");
    // The calls trace has 6 rows, so 2 rows a page give 3 pages, each failing on the missing
    // folder. Threads may finish in any order, yet the reports must come as run-1, run-2, run-3,
    // followed by a single count.
    QString expected;
    for (int page = 1; page <= 3; ++page)
        expected
            += QString("tdf: cannot write %1\n").arg(scratch.path(QString("missing/run-%1.svg").arg(page)));
    expected += "0 pages written\n";
    for (const char* jobs : { "1", "4" }) {
        const ToolRun run = runTool({ "render", "-c", example("uml.tcf"), "--jobs", jobs, "--page-size", "2",
            "-o", path, fixture("defs.tdf"), fixture("calls.tdf") });
        EXPECT_EQ(run.exitCode, 1) << jobs;
        EXPECT_EQ(run.err.toStdString(), expected.toStdString()) << jobs;
    }
}

} // namespace
