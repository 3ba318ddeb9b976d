// Round trips of trace files: the reader's fixtures and the example trace, each read, written and read again.
#include "model_compare_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

#include <memory>

namespace writertest {
namespace {

// Trace files read one after the other into one reader, over the
// configurations of a resource-text file.
struct TraceFiles {
    std::string name;
    std::string configuration;
    std::vector<std::string> files;
};

void PrintTo(const TraceFiles& row, std::ostream* os) { *os << row.name; }

std::string traceFilesName(const ::testing::TestParamInfo<TraceFiles>& info) { return info.param.name; }

std::vector<TraceFiles> traceFiles()
{
    std::vector<TraceFiles> rows;
    const QDir readerFixtures(QStringLiteral(FIXTURE_DIR "/../../tdf_reader/fixtures"));
    for (const QFileInfo& file : readerFixtures.entryInfoList({QStringLiteral("*.tdf")}, QDir::Files, QDir::Name)) {
        QString name = QStringLiteral("reader_") + file.completeBaseName();
        name.replace(QRegExp(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
        rows.push_back({name.toStdString(), FIXTURE_DIR "/reader_fixtures.tcf", {file.absoluteFilePath().toStdString()}});
    }
    // The example trace names the blocks of its definitions file.
    TraceFiles example{"example_sample", EXAMPLES_DIR "/uml.tcf", {}};
    for (const char* file : {EXAMPLES_DIR "/sample_defs.tdf", EXAMPLES_DIR "/sample.tdf"})
        if (QFileInfo::exists(QString::fromUtf8(file)))
            example.files.push_back(file);
    if (!example.files.empty())
        rows.push_back(example);
    return rows;
}

class FileRoundTrip : public ::testing::TestWithParam<TraceFiles> {
};

TEST_P(FileRoundTrip, GivesAnEqualModel)
{
    std::unique_ptr<TCFList> list(loadConfiguration(GetParam().configuration.c_str()));
    ASSERT_TRUE(list);
    CaughtReports reports;
    TDF original(list.get());
    std::string text;
    for (const std::string& name : GetParam().files) {
        ASSERT_TRUE(original.readFile(QString::fromStdString(name)));
        QFile file(QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        text += file.readAll().toStdString();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    }
    // What the trace itself reports is the reader's business; the writings
    // must read back cleanly.
    const std::vector<std::string> problems = roundTripProblems(list.get(), original, text);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << problems.back();
}

INSTANTIATE_TEST_SUITE_P(Files, FileRoundTrip, ::testing::ValuesIn(traceFiles()), traceFilesName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FileRoundTrip);

} // namespace
} // namespace writertest
