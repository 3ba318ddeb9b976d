// Running the built tdf command with its outputs captured.
#include "tool_support.h"

#include <QProcess>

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

QString fixture(const QString& name) { return QString(FIXTURE_DIR) + "/" + name; }

QString example(const QString& name) { return QString(EXAMPLES_DIR) + "/" + name; }
