// Running the built tdf command as a user would, with its outputs captured.
#ifndef WCET_TESTS_TOOL_SUPPORT_H
#define WCET_TESTS_TOOL_SUPPORT_H

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// Runs tdf with `arguments`, feeding `input` on standard input, with
/// `variables` changed in its environment: "NAME=value" sets one, "NAME"
/// alone removes it.
ToolRun runTool(
    const QStringList& arguments, const QByteArray& input = QByteArray(), const QStringList& variables = {});

/// Runs tdf with `arguments`, its standard output going to `outputFile`
/// (so `out` stays empty).
ToolRun runToolWritingTo(const QString& outputFile, const QStringList& arguments);

/// Runs tdf on a pseudo-terminal (through script(1)), with TERM=xterm and
/// then `variables` changed as for runTool. Both streams reach the terminal,
/// so `out` holds the whole screen, with "\r\n" line ends, and `err` is
/// empty.
ToolRun runToolOnTerminal(const QStringList& arguments, const QStringList& variables = {});

/// The commands `tdf --help` lists, in its order.
QStringList listedCommands();

/// The options `tdf COMMAND --help` lists (or `tdf --help` for a null
/// command), each as written there: "-c", "--config", "--json", ...
QStringList listedOptions(const QString& command = QString());

/// A fixture of this suite or a bundled example, by name.
QString fixture(const QString& name);
QString example(const QString& name);

#endif
