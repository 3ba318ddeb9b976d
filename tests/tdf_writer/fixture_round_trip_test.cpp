// Round trips of trace files: the reader's fixtures and the example trace, each read, written and read again.
#include "model_compare_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

#include <map>
#include <memory>

namespace {

using namespace writertest;

// Trace files read one after the other into one reader, over the
// configurations of one resource-text file.
struct TraceFiles {
    std::string name;
    std::string configuration;
    std::vector<std::string> files;
};

void PrintTo(const TraceFiles& row, std::ostream* os) { *os << row.name; }

std::string traceFilesName(const ::testing::TestParamInfo<TraceFiles>& info) { return info.param.name; }

// The configuration each trace of the reader's fixtures is written for. A
// fixture missing here fails its round trip.
const std::map<QString, std::string> readerFixtureConfigurations = {
    { QStringLiteral("frame.tdf"), READER_FIXTURE_DIR "/reader.tcf" },
    { QStringLiteral("records_lifetime.tdf"), READER_FIXTURE_DIR "/records.tcf" },
};

std::vector<TraceFiles> traceFiles()
{
    std::vector<TraceFiles> rows;
    const QDir readerFixtures(QStringLiteral(READER_FIXTURE_DIR));
    for (const QFileInfo& file :
        readerFixtures.entryInfoList({ QStringLiteral("*.tdf") }, QDir::Files, QDir::Name)) {
        QString name = QStringLiteral("reader_") + file.completeBaseName();
        name.replace(QRegExp(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
        const auto configuration = readerFixtureConfigurations.find(file.fileName());
        rows.push_back({ name.toStdString(),
            configuration == readerFixtureConfigurations.end() ? std::string() : configuration->second,
            { file.absoluteFilePath().toStdString() } });
    }
    // Traces of these tests, over the example configuration.
    const QDir ownFixtures(QStringLiteral(FIXTURE_DIR));
    for (const QFileInfo& file :
        ownFixtures.entryInfoList({ QStringLiteral("*.tdf") }, QDir::Files, QDir::Name))
        rows.push_back({ file.completeBaseName().toStdString(), EXAMPLES_DIR "/uml.tcf",
            { file.absoluteFilePath().toStdString() } });
    // The example trace names the blocks of its definitions file.
    TraceFiles example { "example_sample", EXAMPLES_DIR "/uml.tcf", {} };
    for (const char* file : { EXAMPLES_DIR "/sample_defs.tdf", EXAMPLES_DIR "/sample.tdf" })
        if (QFileInfo::exists(QString::fromUtf8(file)))
            example.files.push_back(file);
    if (!example.files.empty())
        rows.push_back(example);
    return rows;
}

class FileRoundTrip : public ::testing::TestWithParam<TraceFiles> { };

// Reads the files into `reader`; returns their text, or nothing when one
// cannot be read.
std::string readFiles(TDF& reader, const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        QFile file(QString::fromStdString(name));
        if (!reader.readFile(QString::fromStdString(name)) || !file.open(QIODevice::ReadOnly))
            return std::string();
        text += file.readAll().toStdString();
        if (!text.empty() && text.back() != '\n')
            text += '\n';
    }
    return text;
}

TEST_P(FileRoundTrip, GivesAnEqualModel)
{
    ASSERT_FALSE(GetParam().configuration.empty()) << "no configuration named for this fixture";
    std::unique_ptr<TCFList> list(loadConfiguration(GetParam().configuration.c_str()));
    ASSERT_TRUE(list);
    ReportCatcher reports;
    TDF original(list.get());
    const std::string text = readFiles(original, GetParam().files);
    ASSERT_FALSE(text.empty());
    ASSERT_GT(original.definition_blocks_.count, 0) << "the configuration does not read the trace:\n"
                                                    << reports.text();
    // What the trace itself reports is the reader's business; the writings
    // must read back cleanly.
    const std::vector<std::string> problems = roundTripProblems(list.get(), original, text);
    EXPECT_TRUE(problems.empty()) << problems.front() << "\n" << problems.back();

    // A model after a new trace is checked as written while read only; the
    // first trace of the files is also checked as a whole model.
    const size_t newTrace = text.find("\nNT");
    if (newTrace != std::string::npos) {
        const std::string firstText = text.substr(0, newTrace + 1);
        TDF first(list.get());
        feedLines(first, firstText);
        const std::vector<std::string> firstProblems = roundTripProblems(list.get(), first, firstText);
        EXPECT_TRUE(firstProblems.empty()) << firstProblems.front() << "\n" << firstProblems.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, FileRoundTrip, ::testing::ValuesIn(traceFiles()), traceFilesName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FileRoundTrip);

// The whole writing of a realistic trace, record by record.
TEST(FileWriting, GivesTheExpectedRecords)
{
    std::unique_ptr<TCFList> list(loadConfiguration(EXAMPLES_DIR "/uml.tcf"));
    ASSERT_TRUE(list);
    ReportCatcher reports;
    TDF reader(list.get());
    ASSERT_TRUE(reader.readFile(QStringLiteral(FIXTURE_DIR "/session.tdf")));
    EXPECT_EQ(reports.text(), "");
    QFile expected(QStringLiteral(FIXTURE_DIR "/session.written"));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(writeTrace(reader), expected.readAll().toStdString());
}

} // namespace
