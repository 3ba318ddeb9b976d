// The fuzz properties: the trace file reader, the round trip, the resource text and the naming formats.
#include "fuzz_properties.h"

#include "../common/report_catcher.h"
#include "model_compare_support.h"
#include "naming.h"
#include "qarestext.h"
#include "reused_reader.h"
#include "tcfloader.h"
#include "tdf.h"
#include "tdfdump.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace fuzzcheck {

namespace {

    // The file the trace targets hand to the reader, in a folder of this
    // process that goes with it.
    class InputFile {
    public:
        InputFile()
            : dir_(memoryFolder() + QStringLiteral("/wcet-fuzz-XXXXXX"))
            , path_(dir_.filePath(QStringLiteral("input.tdf")))
            , prefix_((QDir(dir_.path()).absolutePath() + QLatin1Char('/')).toStdString())
            , name_(path_.toLocal8Bit().toStdString())
        {
        }

        // Writes `bytes` as the file's whole content; false when it cannot.
        bool write(const std::string& bytes) const
        {
            std::FILE* file = std::fopen(name_.c_str(), "wb");
            if (!file)
                return false;
            const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            return std::fclose(file) == 0 && written;
        }

        const QString& path() const { return path_; }

        // `reports` with the folder left out of every file name.
        std::string relative(std::string reports) const
        {
            for (size_t at = reports.find(prefix_); at != std::string::npos; at = reports.find(prefix_, at))
                reports.erase(at, prefix_.size());
            return reports;
        }

    private:
        // A folder in memory when the system has one: the file is written
        // anew for every input.
        static QString memoryFolder()
        {
            const QFileInfo shm(QStringLiteral("/dev/shm"));
            return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
        }

        QTemporaryDir dir_;
        QString path_;
        std::string prefix_;
        std::string name_;
    };

    InputFile& inputFile()
    {
        static InputFile file;
        return file;
    }

    bool hasError(const ReportCatcher& reports)
    {
        for (const ReportCatcher::Report& report : reports.reports())
            if (report.severity != Error::WARNING)
                return true;
        return false;
    }

    // The writing of `reader`: the model written whole, or, when it starts
    // with a new trace, `streamed`, what `streamTrace` wrote while `reader`
    // read its text (see `roundTripProblems`).
    std::string writingOf(TDF& reader, const std::string& streamed)
    {
        return writertest::startsWithNewTrace(reader) ? streamed : writertest::writeTrace(reader);
    }

    // `writing` read by `readBack`; the reports of that reading, if any, as
    // a problem. Returns the writing of what `readBack` read (`writingOf`).
    std::string readWriting(const std::string& writing, TDF& readBack, const char* what, Outcome* outcome)
    {
        ReportCatcher reports;
        std::string again = writertest::readAndWrite(readBack, writing);
        if (!reports.reports().empty())
            outcome->problems.push_back(
                std::string(what) + " reads with reports:\n" + reports.text() + "the writing:\n" + writing);
        return again;
    }

    // A naming's operation types by the digit that chooses them, and the
    // identifier the resource text gives them.
    const char* const OP_IDENTIFIERS[]
        = { nullptr, "D_OCCURENCE", "STATIC_NAME", "LOOP_ID", "LOOP_REPEAT", "LOOP_NUMBER" };

    // The names a naming gives to a few instances and loops, one a line.
    std::string namesOf(Naming* naming)
    {
        std::string names;
        for (int occurrence : { 0, 1, 12 })
            names
                += Naming::processInstance(naming, occurrence, QStringLiteral("Main%1")).toStdString() + "\n";
        for (int number : { 0, 3 })
            names += Naming::processLoop(naming, number, QStringLiteral("3.2.%1"), number + 1).toStdString()
                + "\n";
        return names;
    }

} // namespace

namespace {

    bool& reportsKept()
    {
        static bool kept = true;
        return kept;
    }

} // namespace

void keepReports(bool kept) { reportsKept() = kept; }

std::string reportText(const ReportCatcher& reports)
{
    return reportsKept() ? reports.text() : std::string();
}

TCFList* traceConfigurations()
{
    static std::unique_ptr<TCFList> list(writertest::loadConfiguration(EXAMPLES_DIR "/uml.tcf"));
    return list.get();
}

namespace {

    // `readTraceFile`, which gives the model only `withModel`.
    Outcome readTraceFileOf(const std::string& bytes, bool withModel)
    {
        Outcome outcome;
        const InputFile& file = inputFile();
        if (!file.write(bytes)) {
            outcome.problems.push_back("cannot write " + file.path().toStdString());
            return outcome;
        }
        ReportCatcher reports;
        writertest::ReusedReader reader(traceConfigurations());
        if (!reader->readFile(file.path()))
            outcome.problems.push_back("readFile cannot read " + file.path().toStdString());
        outcome.reports = file.relative(reportText(reports));
        if (withModel)
            outcome.model = TDFDump::dump(*reader, TDFDump::TEXT).toStdString();
        return outcome;
    }

} // namespace

Outcome readTraceFile(const std::string& bytes) { return readTraceFileOf(bytes, true); }

Outcome readTraceFileAlone(const std::string& bytes) { return readTraceFileOf(bytes, false); }

Outcome roundTrip(const std::string& bytes)
{
    Outcome outcome;
    TCFList* list = traceConfigurations();
    ReportCatcher reports;
    writertest::ReusedReader original(list);
    // Written while read when the model may start with a new trace: it then
    // needs that writing whatever the reading reports, and gets it without
    // reading the text twice. Any other text is only read: the writing
    // while reading is then needed only by a reading without errors, which
    // few inputs give, and those read their text again for it.
    const bool newTraceAhead = writertest::mayStartNewTrace(bytes);
    std::string streamed;
    if (newTraceAhead)
        streamed = writertest::streamTrace(*original, bytes);
    else
        writertest::readTrace(*original, bytes);
    outcome.reports = reportText(reports);
    if (!hasError(reports)) {
        outcome.problems = newTraceAhead ? writertest::roundTripProblemsWithStream(list, *original, streamed)
                                         : writertest::roundTripProblems(list, *original, bytes);
        return outcome;
    }
    // What was accepted is the model read back from the writing: it must
    // come back as itself.
    const std::string writing = writingOf(*original, streamed);
    writertest::ReusedReader accepted(list);
    const std::string again = readWriting(writing, *accepted, "the writing of a trace with errors", &outcome);
    // The same text read again by a new reader gives the same model.
    if (again == writing)
        return outcome;
    writertest::ReusedReader readAgain(list);
    readWriting(again, *readAgain, "the writing of what was accepted", &outcome);
    for (const std::string& difference : writertest::compareModels(*accepted, *readAgain))
        outcome.problems.push_back("what was accepted comes back different: " + difference);
    return outcome;
}

Outcome resourceText(const std::string& bytes)
{
    Outcome outcome;
    ReportCatcher reports;
    bool parsed = false;
    std::unique_ptr<QARes> tree(QAResText::parse(QByteArray::fromStdString(bytes), "input.tcf", &parsed));
    if (tree) {
        bool expressible = false;
        const QByteArray text = QAResText::write(tree.get(), &expressible);
        if (expressible) {
            ReportCatcher again;
            bool reparsed = false;
            std::unique_ptr<QARes> back(QAResText::parse(text, "written.tcf", &reparsed));
            if (!reparsed || !again.text().empty() || !QAResText::equal(tree.get(), back.get()))
                outcome.problems.push_back("the writing parses back as another tree:\n" + again.text()
                    + "the writing:\n" + text.toStdString());
        }
        delete readTCFFromResources(tree.get());
    }
    outcome.reports = reportText(reports);
    return outcome;
}

Outcome namingFormat(const std::string& bytes)
{
    Outcome outcome;
    const QStringList lines = QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size())).split('\n');
    Naming built;
    built.setFormat(lines.front());
    built.addOp(new NamingOp(lines.front()));
    QByteArray listText = "n = (" + QAResText::quote(lines.front());
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int digit = line.isEmpty() ? 0 : line[0].unicode() - '0';
        if (digit > 0 && digit < 6) {
            built.addOp(new NamingOp(static_cast<NamingOp::NamingType>(digit)));
            listText += QByteArray(", ") + OP_IDENTIFIERS[digit];
        } else {
            built.addOp(new NamingOp(line.mid(1)));
            listText += ", " + QAResText::quote(line.mid(1));
        }
    }
    listText += ");";

    ReportCatcher reports;
    const std::string names = namesOf(&built);
    std::unique_ptr<QARes> tree(QAResText::parse(listText, "naming.tcf"));
    std::unique_ptr<Naming> read(
        tree && tree->toResList() ? _TCFFromResources_Naming(tree->toResList(), "n") : nullptr);
    if (!read)
        outcome.problems.push_back("the naming does not read from " + listText.toStdString());
    else if (namesOf(read.get()) != names)
        outcome.problems.push_back("the naming read from " + listText.toStdString() + " names otherwise:\n"
            + namesOf(read.get()) + "than\n" + names);
    namesOf(nullptr);
    outcome.reports = reportText(reports);
    return outcome;
}

} // namespace fuzzcheck
