// Command-line parsing for the tdf command: one parser per command.
#include "options.h"

#include "optioncount.h"
#include "renderoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// Turns the argument list into a ToolOptions in two stages. parseToolOptions first settles help,
// version and the command name from the first argument, then builds a parser holding just the
// chosen command's options and copies its values out. The commands table drives the general help,
// the lookup of the name and the parser's description. Bad input goes through usageError, which
// prints one line and yields the exit code, and the run flag is set after the last check.
struct CommandInfo {
    const char* name;
    ToolOptions::Command command;
    const char* summary;
};

// A command missing from this table is refused as unknown, even if the enum has a value for it.
const CommandInfo commands[] = {
    { "check", ToolOptions::CHECK, "Read trace files and report every problem found." },
    { "stats", ToolOptions::STATS, "Print what a trace holds at a glance." },
    { "dump", ToolOptions::DUMP, "Print the whole model: definition blocks, then every object." },
    { "cat", ToolOptions::CAT, "Write what was read back as trace records." },
    { "config", ToolOptions::CONFIG, "Print the built-in configuration as resource text." },
    { "render", ToolOptions::RENDER, "Draw each trace as a sequence diagram (SVG, PNG or PDF)." },
};

void print(FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

QString generalHelp()
{
    QString text = "Usage: tdf COMMAND [OPTIONS] FILE...\n\n"
                   "Reads trace files in order with one reader (a file of definition blocks may\n"
                   "precede the traces that use them); '-' reads standard input.\n\nCommands:\n";
    // The negative width pads on the right to seven characters, so "cat" gets four spaces and the
    // summaries line up.
    for (const CommandInfo& info : commands)
        text += QString("  %1  %2\n").arg(QString(info.name), -7).arg(info.summary);
    text += "\nOptions:\n  -h, --help     Show this help; 'tdf COMMAND --help' shows a command's options.\n"
            "  -v, --version  Show the version.\n\n"
            "Exit status: 0 when no error was reported, 1 when at least one was, 2 for a usage\n"
            "error, a configuration file that cannot be parsed or a trace file that cannot be opened.\n";
    return text;
}

// The parser names the program by the path it was started with; the user
// typed "tdf COMMAND".
QString commandHelp(const QCommandLineParser& parser, const char* name)
{
    QString text = parser.helpText();
    // If the help text does not begin with this exact prefix, it is returned unchanged.
    const QString started = "Usage: " + QCoreApplication::arguments().value(0);
    if (text.startsWith(started))
        text.replace(0, started.size(), QString("Usage: tdf %1").arg(name));
    return text;
}

// Returns the exit code so that a caller can report and store it in one statement.
int usageError(const QString& message)
{
    print(stderr, QString("tdf: %1\n").arg(message));
    return EXIT_USAGE;
}

// An option is declared only for the commands that use it, so the parser itself refuses "tdf check
// --json" as unknown.
void addCommandOptions(QCommandLineParser& parser, ToolOptions::Command command)
{
    // With none of these declared for config, parseToolOptions must not ask for their values
    // there; its config branch looks at the positional arguments alone.
    if (command != ToolOptions::CONFIG) {
        parser.addOption(QCommandLineOption({ "c", "config" },
            "Load the trace configurations of this resource file (repeatable; default: built in).", "file"));
        parser.addOption(QCommandLineOption("color",
            "Colour diagnostics: auto (on a terminal, unless NO_COLOR is set), always or never.", "when",
            "auto"));
        parser.addPositionalArgument(
            "files", "Trace files to read in order; '-' is standard input.", "FILE...");
    }
    if (command == ToolOptions::STATS || command == ToolOptions::DUMP)
        parser.addOption(QCommandLineOption("json", "Print one JSON document."));
    if (command == ToolOptions::STATS || command == ToolOptions::RENDER)
        parser.addOption(QCommandLineOption("time-format",
            "Format times with this format (%H %M %s %m %u %n %p %v, %0 keeps zero parts).", "format"));
    if (command == ToolOptions::DUMP)
        parser.addOption(QCommandLineOption("jobs",
            "Format this many pieces of a trace at once on threads of their own (default: the processor's "
            "threads, at most 8; 1 formats the objects one after another as they are written).",
            "threads"));
    if (command == ToolOptions::CAT) {
        parser.addOption(QCommandLineOption("times", "Write time records."));
        parser.addOption(QCommandLineOption("definitions", "Write every definition block first."));
    }
    if (command == ToolOptions::RENDER)
        addRenderOptions(parser);
}

// The --color value, or false for a value that is none of the three.
bool parseColour(const QString& text, ToolOptions::Colour& colour)
{
    // The order must match the Colour enum, because the index is added to COLOUR_AUTO: "never" is
    // at index 2 and becomes COLOUR_NEVER.
    static const QStringList names = { "auto", "always", "never" };
    const int index = names.indexOf(text);
    if (index < 0)
        return false;
    colour = ToolOptions::Colour(ToolOptions::COLOUR_AUTO + index);
    return true;
}

} // namespace

ParseResult parseToolOptions(const QStringList& arguments, ToolOptions& options)
{
    // Starts as "do not run, exit code 0", so the help and version paths can return it without
    // setting a code.
    ParseResult result;
    // value(1) gives an empty string when there is no such argument, so a bare "tdf" takes the
    // help branch below, but on standard error and with the usage exit code.
    const QString first = arguments.value(1);
    if (first.isEmpty() || first == "-h" || first == "--help") {
        print(first.isEmpty() ? stderr : stdout, generalHelp());
        result.exitCode = first.isEmpty() ? EXIT_USAGE : EXIT_CLEAN;
        return result;
    }
    if (first == "-v" || first == "--version") {
        print(stdout, QString("tdf %1\n").arg(QCoreApplication::applicationVersion()));
        return result;
    }
    const CommandInfo* info = nullptr;
    for (const CommandInfo& candidate : commands)
        if (first == candidate.name)
            info = &candidate;
    if (!info) {
        result.exitCode = usageError(QString("unknown command '%1' (see 'tdf --help')").arg(first));
        return result;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(info->summary);
    // Makes "-json" mean "--json" instead of the separate short options j, s, o and n.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({ "h", "help" }, "Show this help.");
    parser.addOption(help);
    addCommandOptions(parser, info->command);

    // The parser skips the first entry as the program name. Dropping the program and the command
    // and putting one joined name in front keeps the command word from being counted as a trace
    // file.
    QStringList rest = arguments.mid(2);
    rest.prepend(QString("tdf %1").arg(info->name));
    // parse, unlike process, neither prints nor exits, which leaves messages and exit codes to
    // this function.
    if (!parser.parse(rest)) {
        result.exitCode = usageError(QString("%1: %2").arg(info->name, parser.errorText()));
        return result;
    }
    // Tested before the file checks, so "tdf stats --help" works without naming a trace.
    if (parser.isSet(help)) {
        print(stdout, commandHelp(parser, info->name));
        return result;
    }

    // The caller's options are filled from here on, and a later check can still fail, so they are
    // complete only when run is true.
    options.command = info->command;
    options.traceFiles = parser.positionalArguments();
    if (info->command == ToolOptions::CONFIG) {
        if (!options.traceFiles.isEmpty()) {
            result.exitCode = usageError("config: takes no file");
            return result;
        }
    } else {
        options.configFiles = parser.values("config");
        // Without --color the parser supplies its declared default "auto", which passes this
        // check.
        if (!parseColour(parser.value("color"), options.colour)) {
            result.exitCode = usageError(QString("%1: --color takes auto, always or never, not '%2'")
                                             .arg(info->name, parser.value("color")));
            return result;
        }
        if (options.traceFiles.isEmpty()) {
            result.exitCode = usageError(QString("%1: no trace file given").arg(info->name));
            return result;
        }
    }
    // optionNames lists just the options found on the command line, so it can be asked about one
    // this command never declared; isSet would print a warning for that.
    options.json = parser.optionNames().contains("json");
    if (parser.optionNames().contains("time-format"))
        options.timeFormat = parser.value("time-format");
    options.times = parser.optionNames().contains("times");
    options.definitions = parser.optionNames().contains("definitions");
    if (info->command == ToolOptions::DUMP) {
        // The third argument completes the message: "--jobs 0" gives "dump: --jobs wants a number
        // of threads from 1 to 1024, not '0'". Without the option, jobs keeps its 0.
        const QString problem = takeCount(parser, "jobs", "threads from 1 to 1024", 1024, options.jobs);
        if (!problem.isNull()) {
            result.exitCode = usageError("dump: " + problem);
            return result;
        }
    }
    // Runs after the shared options are stored; takeRenderOptions adds its own values and refuses
    // combinations that do not fit the output format.
    if (info->command == ToolOptions::RENDER) {
        const QString problem = takeRenderOptions(parser, options);
        if (!problem.isNull()) {
            result.exitCode = usageError("render: " + problem);
            return result;
        }
    }
    result.run = true;
    return result;
}
