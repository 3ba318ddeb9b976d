// tdf dump --jobs: a trace formatted in pieces on several threads gives the bytes of one thread.
#include "tool_support.h"

#include "tracegen.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct JobsCase {
    const char* name;
    TraceShape shape;
};

// Found by googletest through the argument's type; without it a failing case would be printed as
// the raw bytes of the struct.
void PrintTo(const JobsCase& row, std::ostream* out) { *out << row.name; }

// Lambdas without captures convert to the plain function pointer taken here. With no change given,
// the shape keeps its defaults apart from the number of records.
TraceShape shape(unsigned long long records, void (*change)(TraceShape&) = nullptr)
{
    TraceShape made;
    made.records = records;
    if (change)
        change(made);
    return made;
}

// The benchmark's shapes, each of many pieces of the default size.
const JobsCase jobsCases[] = {
    { "plain", shape(20000) },
    { "churn", shape(20000, [](TraceShape& s) { s.churnEvery = 12; }) },
    { "deep_nesting",
        shape(20000,
            [](TraceShape& s) {
                s.maxDepth = 64;
                s.deeperPercent = 95;
            }) },
    { "many_threads", shape(20000, [](TraceShape& s) { s.threads = 200; }) },
    { "long_notes", shape(10000, [](TraceShape& s) { s.longNotes = true; }) },
};

class DumpJobs : public ::testing::TestWithParam<JobsCase> { };

TEST_P(DumpJobs, GiveTheBytesOfOneThread)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString trace = folder.filePath("run.tdf");
    std::FILE* file = std::fopen(trace.toLocal8Bit().constData(), "w");
    ASSERT_NE(file, nullptr);
    generateTrace(GetParam().shape, file);
    // Closing writes out what stdio still buffers, so a full disk may show only here. The tool
    // must not read the trace before this.
    ASSERT_EQ(std::fclose(file), 0);
    for (const QStringList& form : { QStringList(), QStringList { "--json" } }) {
        // The run with one job is the reference for this output form; both its output and its
        // error text are compared below.
        const ToolRun one = runTool(QStringList { "dump", "--jobs", "1" } + form + QStringList { trace });
        ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
        // Above 6144 lines; a shorter dump might be a single piece and prove nothing about joining
        // them.
        ASSERT_GT(one.out.count('\n'), 3 * 2048) << "the trace should make several pieces";
        for (const char* jobs : { "3", "8" }) {
            const ToolRun many
                = runTool(QStringList { "dump", "--jobs", jobs } + form + QStringList { trace });
            EXPECT_EQ(many.exitCode, 0);
            EXPECT_EQ(many.err, one.err);
            // Compared inside EXPECT_TRUE so that a failure prints the thread count and form
            // instead of two whole dumps.
            EXPECT_TRUE(many.out == one.out) << jobs << " threads " << form.join(' ').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, DumpJobs, ::testing::ValuesIn(jobsCases),
    [](const ::testing::TestParamInfo<JobsCase>& info) { return info.param.name; });

} // namespace
