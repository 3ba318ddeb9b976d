// Running the built tdf command with its outputs captured.
#include "tool_support.h"

#include <QProcess>
#include <QRegularExpression>

ToolRun runTool(const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    process.start(TDF_TOOL, arguments);
    process.waitForStarted();
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

namespace {

// The lines of one section ("Commands:", "Options:") of a help text.
QStringList helpSection(const QByteArray& help, const QString& title)
{
    const QStringList lines = QString::fromLocal8Bit(help).split('\n');
    QStringList section;
    for (int i = lines.indexOf(title) + 1; i > 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
        section << lines[i];
    return section;
}

} // namespace

QStringList listedCommands()
{
    QStringList commands;
    const QRegularExpression entry("^  ([a-z]+)  ");
    for (const QString& line : helpSection(runTool({ "--help" }).out, "Commands:")) {
        QRegularExpressionMatch match = entry.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    return commands;
}

QStringList listedOptions(const QString& command)
{
    const QStringList arguments
        = command.isNull() ? QStringList { "--help" } : QStringList { command, "--help" };
    QStringList options;
    // "  -c, --config <file>  ...": the names before the value and the description.
    const QRegularExpression names("^  (-[^ <]+(, -[^ <]+)*)");
    for (const QString& line : helpSection(runTool(arguments).out, "Options:")) {
        QRegularExpressionMatch match = names.match(line);
        if (match.hasMatch())
            options << match.captured(1).split(", ");
    }
    return options;
}

QString fixture(const QString& name) { return QString(FIXTURE_DIR) + "/" + name; }

QString example(const QString& name) { return QString(EXAMPLES_DIR) + "/" + name; }
