// The tdf command's command line, parsed into a plain configuration.
#ifndef WCET_TOOLS_TDF_OPTIONS_H
#define WCET_TOOLS_TDF_OPTIONS_H

#include <QString>
#include <QStringList>

/// What the user asked for. Parsing never exits: it returns a status the
/// caller turns into the exit code.
struct ToolOptions {
    enum Command { NONE, CHECK, STATS, CAT, DUMP, CONFIG, RENDER };
    /// --color: when diagnostics on standard error are coloured.
    enum Colour { COLOUR_AUTO, COLOUR_ALWAYS, COLOUR_NEVER };

    Command command = NONE;
    QStringList configFiles; ///< -c/--config, in order; empty means the built-in configuration
    QStringList traceFiles; ///< "-" stands for standard input
    bool json = false; ///< stats, dump
    QString timeFormat; ///< stats, render --time-format (null when not given)
    bool times = false; ///< cat --times
    bool definitions = false; ///< cat --definitions
    Colour colour = COLOUR_AUTO; ///< every command that reads files
    QString output; ///< render -o ("-" for standard output)
    int pageSize = 1000; ///< render --page-size
    long from = -1, to = -1; ///< render --from, --to (-1 when not given)
    QStringList instances; ///< render --instances
    int jobs = 0; ///< render, dump --jobs (0 when not given: the default)
    QString scale; ///< render --scale: logical, time or compressed (empty when not given)
};

/// The outcome of parsing: run the command, or stop with an exit code
/// after help, version or a usage error has been printed.
struct ParseResult {
    bool run = false;
    int exitCode = 0;
};

/// Parses `arguments` (argv as strings, the program name first). Help and
/// version go to standard output (exit 0); a usage error is one line on
/// standard error (exit 2).
ParseResult parseToolOptions(const QStringList& arguments, ToolOptions& options);

/// Exit codes shared by every command.
enum ExitCode { EXIT_CLEAN = 0, EXIT_ERRORS = 1, EXIT_USAGE = 2 };

#endif
