// Parsing the options of tdf render.
#include "renderoptions.h"

#include "optioncount.h"
#include "renderhtml.h"

#include <QCommandLineParser>

// Declares the render options and later moves their values into ToolOptions, stopping at the first
// problem and returning its text for parseToolOptions to print. The output name is taken first
// because the scale check and the final check depend on whether it names an HTML page. That last
// check also asks about time-format, which addCommandOptions declares, so both declaring functions
// must have run on the parser.
void addRenderOptions(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption({ "o", "output" },
        "Write the diagram to this file; its extension (.svg, .png, .pdf) gives the format, '-' writes SVG "
        "to standard output.",
        "file"));
    parser.addOption(QCommandLineOption("page-size", "Rows per page (default 1000).", "rows"));
    parser.addOption(QCommandLineOption("from", "Draw from this object index on (as in the dump).", "index"));
    parser.addOption(QCommandLineOption("to", "Draw up to this object index.", "index"));
    parser.addOption(QCommandLineOption("instances",
        "Give only these instances (comma-separated ids or names) a column; the others share one.", "list"));
    parser.addOption(QCommandLineOption("jobs",
        "Lay out (and for SVG, write) this many pages at once on threads of their own (default: the "
        "processor's threads, at most 16; 1 lays out one page after another).",
        "threads"));
    parser.addOption(QCommandLineOption("scale",
        "'time' places rows by their time; an HTML page opens on 'logical' (the default), 'time' or "
        "'compressed' (time with idle gaps compressed).",
        "scale"));
}

QString takeRenderOptions(const QCommandLineParser& parser, ToolOptions& options)
{
    if (!parser.isSet("output"))
        return "no output file given (-o FILE)";
    options.output = parser.value("output");
    // The limit fits an int, as the narrowing in takeCount requires; without the option the
    // default page size stays.
    QString problem = takeCount(parser, "page-size", "rows from 1", 1000000000, options.pageSize);
    if (!problem.isNull())
        return problem;
    for (const char* bound : { "from", "to" }) {
        if (!parser.isSet(bound))
            continue;
        // Malformed or negative text comes back as -1 and is refused here, so a stored -1 can only
        // mean that the bound was not given.
        const long long index = wholeNumber(parser.value(bound));
        if (index < 0 || index > 0x7fffffff)
            return QString("--%1 wants an object index, not '%2'").arg(bound, parser.value(bound));
        (QString(bound) == "from" ? options.from : options.to) = long(index);
    }
    // Compared only when both bounds are given. Equal bounds pass: 5 to 5 is accepted, 6 to 5 is
    // refused.
    if (options.from >= 0 && options.to >= 0 && options.from > options.to)
        return QString("--from %1 comes after --to %2").arg(options.from).arg(options.to);
    problem = takeCount(parser, "jobs", "threads from 1 to 1024", 1024, options.jobs);
    if (!problem.isNull())
        return problem;
    // Empty parts are dropped and spaces trimmed, so "a,, b" gives "a" and "b".
    if (parser.isSet("instances"))
        for (const QString& item : parser.value("instances").split(',', Qt::SkipEmptyParts))
            options.instances << item.trimmed();
    if (parser.isSet("scale")) {
        options.scale = parser.value("scale");
        // The accepted names depend on the output: "compressed" is refused for anything but an
        // HTML page.
        if (isHtmlOutput(options.output)) {
            if (!HtmlViewer::isScale(options.scale))
                return QString("--scale knows 'logical', 'time' and 'compressed', not '%1'")
                    .arg(options.scale);
        } else if (options.scale != "time" && options.scale != "logical") {
            return QString("--scale knows only 'logical' and 'time', not '%1'").arg(options.scale);
        }
    }
    // A page holds the whole trace and formats its times itself.
    if (isHtmlOutput(options.output))
        for (const char* option : { "page-size", "from", "to", "instances", "jobs", "time-format" })
            if (parser.isSet(option))
                return QString("--%1 is for SVG, PNG and PDF; an HTML page holds the whole trace")
                    .arg(option);
    // Callers test isNull, so success must be a null string.
    return QString();
}
