// Report display and export: the desktop browser and the copy of the current report.
#include "wcetview.h"

#include "qafileutil.h"
#include "qaistudio.h"
#include "wcetprocess.h"
#include "wcetstate.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

#include <cstdio>

// Shows a report through xdg-open and copies the current one to an export target, writing to the
// studio's output view when there is one. The browser gets the file passed in, while the export
// copies whatever the shared tqfHtmlFile names, so the last create or script run of any plug-in
// object decides its source.
void QAStWCETPlugin::executeBrowser(const QString& file)
{
    const QString argument = fileArgument(file);
    const QString shown = "xdg-open " + argument;
    if (QAIOutputView* view = wcetOutputView())
        view->appendOutput(shown);
    if (startCommand({ QStringLiteral("xdg-open"), argument })) {
        QApplication::restoreOverrideCursor();
        return;
    }
    QMessageBox::critical(nullptr, tr("Help Module Error"),
        tr("%1\nUnable to run command", "%1 is a command").arg(shown), QMessageBox::Ok);
}

void QAStWCETPlugin::exportHTML(
    const QString& directory, const QString& name, QAIProgressMonitor*, QAILogMonitor*)
{
    const QString target = directory + QDir::separator() + name + ".html";
    // fputs adds no newline, so the paths of successive exports run together on standard output.
    std::fputs(target.toLocal8Bit().constData(), stdout);
    if (QAFileUtil::copyFile(tqfHtmlFile, target))
        return;
    if (QAIOutputView* view = wcetOutputView())
        view->appendError(
            tr("Unable to copy the report \"%1\" to \"%2\"", "%1 is the report file, %2 the export target")
                .arg(tqfHtmlFile, target));
}
