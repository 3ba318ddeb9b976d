// The tdf commands over one trace session.
#include "commands.h"

#include "error.h"
#include "pagepipeline.h"
#include "qttextmeasurer.h"
#include "renderhtml.h"
#include "renderoutput.h"
#include "stats.h"
#include "tdf.h"
#include "tdfdump.h"
#include "tdfwrt.h"
#include "tracesession.h"

#include <QFile>
#include <QJsonDocument>
#include <QSet>

#include <cstdio>

namespace {

// Carries out the tdf commands. runCommand picks a function by options.command; except for config,
// which only prints the built-in configuration, that function sets up a consumer (a counter,
// statistics, a dump, a writer or a renderer) and hands it to readAll as a callback. readAll loads
// the configurations, reads the files and lets the consumer see each trace while the reader still
// holds its objects. The exit code comes from the session's results and the process-wide Error
// counters, and commands that write larger output then check that it was written completely.
void print(const QString& text) { std::fputs(text.toLocal8Bit().constData(), stdout); }

// Loads the configurations and reads every file, with `onTraceEnd` seeing
// each trace; returns the exit code the diagnostics call for.
int readAll(TraceSession& session, const ToolOptions& options, std::function<void(TDF&)> onTraceEnd)
{
    bool configured = session.loadConfigurations(options.configFiles);
    // A null format means none was asked for and leaves the reader's own. It is set after the
    // configurations are loaded and before the first file is read.
    if (!options.timeFormat.isNull())
        session.reader().setTimeFormat(options.timeFormat);
    session.onTraceEnd = std::move(onTraceEnd);
    // The files are read even if a configuration failed, so one run shows the diagnostics of both.
    bool opened = session.readFiles(options.traceFiles);
    if (!configured || !opened)
        return EXIT_USAGE;
    // Warnings alone still count as clean.
    return Error::error_count_ > 0 ? EXIT_ERRORS : EXIT_CLEAN;
}

int runCheck(const ToolOptions& options)
{
    TraceSession session;
    long long objects = 0;
    // Objects are gone when the next trace begins, so they are added up trace by trace. Definition
    // blocks outlive the traces and are counted once, after reading.
    int status = readAll(session, options, [&](TDF& reader) { objects += reader.objects_.count; });
    print(QString("%1 objects, %2 definition blocks, %3 errors, %4 warnings\n")
              .arg(objects)
              .arg(session.reader().definition_blocks_.count)
              .arg(Error::error_count_)
              .arg(Error::warn_count_));
    return status;
}

int runStats(const ToolOptions& options)
{
    TraceSession session;
    TraceStats stats;
    int status = readAll(session, options, [&](TDF& reader) { stats.addTrace(reader); });
    // Has to follow the reading, when the error and warning counts are final.
    stats.finish(session.reader(), Error::error_count_, Error::warn_count_);
    if (options.json)
        print(QString::fromUtf8(QJsonDocument(stats.json()).toJson(QJsonDocument::Indented)));
    else
        print(stats.text());
    return status;
}

int runDump(const ToolOptions& options)
{
    // Empties stdout's own buffer before the QFile takes over the same stream, so that earlier
    // output stays in front.
    std::fflush(stdout);
    QFile out;
    // Unbuffered: the dump gathers large pieces itself.
    out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered);
    TraceSession session;
    TDFDump dump(&out, options.json ? TDFDump::JSON : TDFDump::TEXT);
    // The command line refuses 0 as a number of threads, so a value of 0 here can only mean that
    // none was given.
    dump.setJobs(options.jobs > 0 ? options.jobs : TDFDump::defaultJobs());
    // Stays false if the callback never sees a last trace, so a dump that was not finished is
    // reported as incomplete as well.
    bool written = false;
    int status = readAll(session, options, [&](TDF& reader) {
        // The last trace goes straight to the output, the others wait in a temporary file.
        if (session.atLastTrace())
            written = dump.finishWithTrace(reader);
        else
            dump.addTrace(reader);
    });
    // A full disk must not pass for a complete dump.
    if (!written || !out.flush()) {
        std::fputs("tdf: the dump could not be written completely\n", stderr);
        // Replaces whatever status the reading gave, even EXIT_USAGE.
        return EXIT_ERRORS;
    }
    return status;
}

int runCat(const ToolOptions& options)
{
    TraceSession session;
    TDFWriter writer(stdout);
    writer.setWriteTimes(options.times);
    // Blocks stay with the reader from trace to trace, so their pointers identify them for the
    // whole run.
    QSet<TDFDefinitionBlock*> written;
    int status = readAll(session, options, [&](TDF& reader) {
        if (options.definitions) {
            // Oldest first, and each block once even when later traces add more.
            QVector<TDFDefinitionBlock*> blocks;
            // The reader's list runs from newest to oldest; prepending turns it round, so visits
            // of 3, 2, 1 give 1, 2, 3.
            reader.definition_blocks_.forEach([&](TDFDefinitionBlock* block) { blocks.prepend(block); });
            for (TDFDefinitionBlock* block : blocks)
                if (block && !written.contains(block)) {
                    writer.writeDefinitionBlock(block);
                    written.insert(block);
                }
        }
        // Objects follow the new blocks, because reading a record whose definition block has not
        // appeared yet is an error.
        writer.writeObjects(reader);
    });
    // A full disk must not pass for complete records.
    if (!writer.flush()) {
        std::fputs("tdf: the records could not be written completely\n", stderr);
        return EXIT_ERRORS;
    }
    return status;
}

// The interactive page of every trace.
int runRenderPages(const ToolOptions& options)
{
    TraceSession session;
    // last() requires at least one trace file in the options.
    ViewerPages pages(options.output, options.traceFiles.last(), options.scale);
    int status
        = readAll(session, options, [&](TDF& reader) { pages.addTrace(reader, session.traceCount()); });
    // finish() stands first so that it runs whatever the status. Its failure replaces only
    // EXIT_CLEAN, keeping a code that already tells of a problem in reading.
    if (!pages.finish() && status == EXIT_CLEAN)
        status = EXIT_ERRORS;
    return status;
}

int runRender(const ToolOptions& options)
{
    // HTML takes its own path, where of the layout options below only the scale is passed on.
    if (isHtmlOutput(options.output))
        return runRenderPages(options);
    RenderFormat format;
    if (!renderFormatOf(options.output, &format)) {
        std::fprintf(stderr, "tdf: render: %s: the output's extension must be .svg, .png, .pdf or .html\n",
            options.output.toLocal8Bit().constData());
        // Refused before a session exists, so no trace is read for an output of unknown format.
        return EXIT_USAGE;
    }
    RenderOptions layout;
    layout.page_size = options.pageSize;
    layout.from = options.from;
    layout.to = options.to;
    layout.instances = options.instances;
    layout.scale_time = options.scale == "time";
    QtTextMeasurer measurer;
    // Declared before `output`, whose callback refers to it: locals are destroyed in reverse
    // order, so the flag outlives its user.
    bool written = true;
    RenderOutput output(options.output, format, layout, measurer, [&](const QString& problem) {
        std::fprintf(stderr, "tdf: %s\n", problem.toLocal8Bit().constData());
        written = false;
    });
    output.setJobs(options.jobs > 0 ? options.jobs : defaultRenderJobs());
    TraceSession session;
    int status = readAll(session, options, [&](TDF& reader) { output.addTrace(reader); });
    const int pages = output.pagesWritten();
    std::fprintf(stderr, "%d page%s written\n", pages, pages == 1 ? "" : "s");
    // A failed page turns only a clean run into an error, unlike dump and cat, where incomplete
    // output overrides the status.
    if (status == EXIT_CLEAN && !written)
        status = EXIT_ERRORS;
    return status;
}

} // namespace

int runCommand(const ToolOptions& options)
{
    switch (options.command) {
    case ToolOptions::CHECK:
        return runCheck(options);
    case ToolOptions::STATS:
        return runStats(options);
    case ToolOptions::DUMP:
        return runDump(options);
    case ToolOptions::CAT:
        return runCat(options);
    case ToolOptions::RENDER:
        return runRender(options);
    case ToolOptions::CONFIG: {
        const QByteArray configuration = TraceSession::builtInConfiguration();
        // Written as raw bytes with their size, without the conversion print makes, so the output
        // can be saved and given back with -c.
        std::fwrite(configuration.constData(), 1, configuration.size(), stdout);
        return EXIT_CLEAN;
    }
    case ToolOptions::NONE:
        break;
    }
    // Reached when no command was chosen.
    return EXIT_USAGE;
}
