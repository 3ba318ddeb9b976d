// Running the built tdf command with its outputs captured.
#include "tool_support.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Starts the tdf binary as a child process and hands back its exit code and captured streams as a
// ToolRun. runTool, runToolWritingTo and runToolOnTerminal differ in program, arguments and where
// standard output goes; all of them end in runProcess, which gives the child a copy of the test's
// own environment as altered by changedEnvironment. listedCommands and listedOptions run the tool
// for its help text, cut one section out with helpSection and pick the names by regular
// expression. Nothing is kept between calls.
QProcessEnvironment changedEnvironment(const QStringList& variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& variable : variables) {
        // Only the first '=' splits, so a value may hold more of them: "A=b=c" sets A to "b=c".
        // Entries apply in order, and a later one wins over an earlier one for the same name.
        const int equals = variable.indexOf('=');
        if (equals < 0)
            environment.remove(variable);
        else
            environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    return environment;
}

ToolRun runProcess(const QString& program, const QStringList& arguments, const QByteArray& input,
    const QStringList& variables, const QString& outputFile = QString())
{
    QProcess process;
    process.setProcessEnvironment(changedEnvironment(variables));
    if (!outputFile.isNull())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    process.waitForStarted();
    process.write(input);
    // Gives the child end of file after the input; without it a tool reading "-" would wait for
    // more until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    ToolRun run;
    // A crash becomes -1, which none of the exit codes expected by the tests can match.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// One word for the shell that script(1) starts.
QString shellQuoted(QString word) { return "'" + word.replace("'", "'\\''") + "'"; }

// The lines of one section ("Commands:", "Options:") of a help text.
QStringList helpSection(const QByteArray& help, const QString& title)
{
    const QStringList lines = QString::fromLocal8Bit(help).split('\n');
    QStringList section;
    // A missing title makes indexOf return -1, so i starts at 0 and the loop is skipped. Otherwise
    // it runs from the line after the title to the first empty line.
    for (int i = lines.indexOf(title) + 1; i > 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
        section << lines[i];
    return section;
}

} // namespace

ToolRun runTool(const QStringList& arguments, const QByteArray& input, const QStringList& variables)
{
    return runProcess(TDF_TOOL, arguments, input, variables);
}

ToolRun runToolWritingTo(const QString& outputFile, const QStringList& arguments)
{
    return runProcess(TDF_TOOL, arguments, QByteArray(), {}, outputFile);
}

ToolRun runToolOnTerminal(const QStringList& arguments, const QStringList& variables)
{
    // script takes a single command string for a shell, so each word is quoted by itself to
    // survive spaces and quotes: it's becomes 'it'\''s'.
    QString command = shellQuoted(TDF_TOOL);
    for (const QString& argument : arguments)
        command += " " + shellQuoted(argument);
    // -e: script exits with the command's status.
    return runProcess(
        "script", { "-qec", command, "/dev/null" }, QByteArray(), QStringList { "TERM=xterm" } + variables);
}

QStringList listedCommands()
{
    QStringList commands;
    // Exactly two spaces of indent and at least two after the name, so more deeply indented
    // continuation lines don't match.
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
    const QRegularExpression names("^  (-[^ ,<]+(, -[^ ,<]+)*)");
    for (const QString& line : helpSection(runTool(arguments).out, "Options:")) {
        QRegularExpressionMatch match = names.match(line);
        if (match.hasMatch())
            options << match.captured(1).split(", ");
    }
    return options;
}

QString fixture(const QString& name) { return QString(FIXTURE_DIR) + "/" + name; }

QString example(const QString& name) { return QString(EXAMPLES_DIR) + "/" + name; }
