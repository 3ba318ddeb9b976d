// tdf: check, summarise, dump and rewrite trace files from the shell.
#include "colour.h"
#include "commands.h"
#include "options.h"
#include "sizepool.h"
#include "wcettranslator.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstring>
#include <memory>

namespace {

// Qt's complaint about a missing per-user runtime folder means nothing to a
// command that only draws into files; every other message goes through.
QtMessageHandler qtHandler = nullptr;
void quietRuntimeFolder(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set"))
        if (qtHandler)
            qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    // The command owns its process: the pools may zero pages ahead of a long reading.
    SizePool::prepareArenasAhead();
    // Drawing needs fonts, hence a GUI application; it never needs a display.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "render") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qtHandler = qInstallMessageHandler(quietRuntimeFolder);
        app.reset(new QGuiApplication(argc, argv));
    } else {
        app.reset(new QCoreApplication(argc, argv));
    }
    QCoreApplication::setApplicationName("tdf");
    QCoreApplication::setApplicationVersion(WCET_VERSION);
    installWcetTranslator(QCoreApplication::applicationDirPath() + "/" WCET_TRANSLATIONS_FROM_BINARY);
    ToolOptions options;
    ParseResult parsed = parseToolOptions(QCoreApplication::arguments(), options);
    if (!parsed.run)
        return parsed.exitCode;
    if (coloursWanted(options.colour))
        printDiagnosticsInColour();
    return runCommand(options);
}
