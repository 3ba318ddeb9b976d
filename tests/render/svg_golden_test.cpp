// tdf render to SVG on the fixture traces: byte-for-byte golden files, well-formed XML, one group per drawn
// object.
#include "render_support.h"
#include "tool_support.h"

#include "tdfmodel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

using namespace rendertest;

namespace {

// Runs the render tool anew for each test and checks the SVG files it leaves in a scratch folder.
// SetUp stores the tool's result and the files' bytes, keyed by golden file name, and the three
// tests work from those. One compares bytes with the golden files, or replaces these when
// WCET_UPDATE_GOLDEN is set; one parses the XML and counts message titles by object index; one
// checks the reported page count.
struct GoldenCase {
    const char* name;
    const char* trace;
    // Split at every space, so a single option value cannot contain one.
    const char* options; ///< space-separated
};

void PrintTo(const GoldenCase& row, std::ostream* out) { *out << row.name; }

const GoldenCase goldenCases[] = {
    { "calls", "calls", "" },
    { "nested", "nested", "" },
    { "lifetime", "lifetime", "" },
    { "loops", "loops", "" },
    { "annotations", "annotations", "" },
    { "threads", "threads", "" },
    { "world", "world", "" },
    { "calls_by_time", "calls", "--scale time" },
    { "loops_paged", "loops", "--page-size 3" },
    { "calls_others", "calls", "--instances 1" },
    { "annotations_range", "annotations", "--from 4 --to 10" },
    { "threads_time_format", "threads", "--time-format %s.%0m" },
    { "escapes", "escapes", "" },
    { "noncharacters", "noncharacters", "" },
    { "empty", "empty", "" },
};

QString goldenDir() { return QString(FIXTURE_DIR "/golden"); }

class SvgGolden : public ::testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override
    {
        QStringList arguments = { "render", "-c", example("uml.tcf"), "-o", scratch.path("out.svg") };
        const QString options = GetParam().options;
        // Splitting an empty string would still give one empty argument, which the tool would
        // receive.
        if (!options.isEmpty())
            arguments += options.split(' ');
        // The same two files in the same order as ReadTrace reads them, so that the numbers in
        // titles can be matched with its object indices.
        arguments << fixture("defs.tdf") << fixture(QString(GetParam().trace) + ".tdf");
        run = runTool(arguments);
        for (const QString& name :
            QDir(scratch.path("")).entryList({ "out*.svg" }, QDir::Files, QDir::Name)) {
            QFile file(scratch.path(name));
            file.open(QIODevice::ReadOnly);
            // In the row loops_paged, a file out-1.svg is kept as loops_paged-1.svg, the name of
            // its golden file.
            outputs[QString(name).replace("out", GetParam().name)] = file.readAll();
        }
    }

    ScratchFolder scratch;
    ToolRun run;
    std::map<QString, QByteArray> outputs;
};

TEST_P(SvgGolden, MatchesItsGoldenFilesByteForByte)
{
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_FALSE(outputs.empty());
    const bool update = qEnvironmentVariableIsSet("WCET_UPDATE_GOLDEN");
    // The question mark stands for exactly one character, so calls finds calls-1.svg but not
    // calls_by_time.svg, and page numbers must stay single digits.
    QStringList expected
        = QDir(goldenDir())
              .entryList({ QString("%1.svg").arg(GetParam().name), QString("%1-?.svg").arg(GetParam().name) },
                  QDir::Files, QDir::Name);
    if (update) {
        // Old files go first, so that a row which now gives fewer pages leaves no stale ones
        // behind.
        for (const QString& name : expected)
            QFile::remove(goldenDir() + "/" + name);
        for (const auto& [name, bytes] : outputs) {
            QFile file(goldenDir() + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        return;
    }
    QStringList produced;
    for (const auto& entry : outputs)
        produced << entry.first;
    // Both lists are in name order, the map by its keys. A missing or extra page stops the test
    // before any golden file is opened.
    ASSERT_EQ(produced, expected);
    for (const auto& [name, bytes] : outputs) {
        QFile file(goldenDir() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE keeps whole documents out of the failure message.
        EXPECT_TRUE(file.readAll() == bytes) << name.toStdString() << " differs from its golden file";
    }
}

TEST_P(SvgGolden, IsWellFormedXmlWithOneGroupPerDrawnObject)
{
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Counts are kept across all pages of the row, so a message titled on two pages counts twice.
    std::map<int, int> messages, objects;
    for (const auto& [name, bytes] : outputs) {
        QXmlStreamReader xml(bytes);
        // The kinds of the open groups: an element's kind is its nearest group's with a class.
        QStringList kinds { QString() };
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("g")) {
                const QString classes = xml.attributes().value("class").toString();
                // A group without a class repeats the kind around it, so each end tag can pop
                // exactly one entry. The empty entry at the bottom keeps last() valid outside
                // every group.
                kinds << (classes.isEmpty() ? kinds.last() : classes.section(' ', 0, 0));
            }
            if (xml.isEndElement() && xml.name() == QLatin1String("g"))
                kinds.removeLast();
            const QString& kind = kinds.last();
            if (xml.isStartElement() && xml.name() == QLatin1String("title")) {
                // Moves the reader on to the title's end tag; the stack of kinds is untouched by
                // it.
                const QString title = xml.readElementText();
                // The first word is a mark and the index: "#12 message" gives "#12", then "12",
                // then 12.
                const int index = title.section(' ', 0, 0).mid(1).toInt();
                if (kind == "message" || kind == "self-call" || kind == "creation") {
                    EXPECT_TRUE(title.section(' ', 1, 1) == "message") << title.toStdString();
                    ++messages[index];
                }
            }
        }
        // A parse error also makes atEnd() true and ends the loop, so it has to be asked for here.
        EXPECT_FALSE(xml.hasError()) << name.toStdString() << ": " << xml.errorString().toStdString();
    }
    for (const auto& [index, count] : messages)
        EXPECT_EQ(count, 1) << "message #" << index;
    // Without a selection every message of the trace is drawn.
    if (QString(GetParam().options).isEmpty() || QString(GetParam().options).startsWith("--scale")) {
        ReadTrace trace(GetParam().trace);
        // The index advances for every object, messages or not, because titles number the whole
        // list.
        int index = 0, drawn = 0;
        for (TDFObject* object : trace.objects()) {
            if (object->toMessage()) {
                EXPECT_EQ(messages.count(index), 1u) << "message #" << index << " not drawn";
                ++drawn;
            }
            ++index;
        }
        // With every message found above, equal counts mean that no title bears the index of
        // another kind of object.
        EXPECT_EQ(int(messages.size()), drawn);
    }
}

TEST_P(SvgGolden, SaysHowManyPagesWereWritten)
{
    ASSERT_EQ(run.exitCode, 0);
    const int pages = int(outputs.size());
    // The whole error output is compared, so a warning fails the test too: one file expects "1
    // page written", three expect "3 pages written".
    EXPECT_EQ(run.err.toStdString(),
        QString("%1 page%2 written\n").arg(pages).arg(pages == 1 ? "" : "s").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SvgGolden, ::testing::ValuesIn(goldenCases),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

} // namespace
