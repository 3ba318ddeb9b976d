// tdf: check, summarise, dump and rewrite trace files from the shell.
#include "colour.h"
#include "commands.h"
#include "options.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tdf");
    QCoreApplication::setApplicationVersion(WCET_VERSION);
    ToolOptions options;
    ParseResult parsed = parseToolOptions(QCoreApplication::arguments(), options);
    if (!parsed.run)
        return parsed.exitCode;
    if (coloursWanted(options.colour))
        printDiagnosticsInColour();
    return runCommand(options);
}
