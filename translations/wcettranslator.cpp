// Loading and installing the translation of the user's language.
#include "wcettranslator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool installWcetTranslator(const QString& installedFolder)
{
    // One translator per program or plug-in module; being static, it takes
    // itself out of the application, if there still is one, at exit.
    static QTranslator translator;
    if (!QCoreApplication::instance())
        return false;
    QCoreApplication::removeTranslator(&translator);
    QString folder = qEnvironmentVariable("WCETVIEW_TRANSLATIONS");
    if (folder.isEmpty())
        folder = installedFolder;
    // An empty folder would be the current one, which is nobody's choice.
    if (folder.isEmpty() || !translator.load(QLocale::system(), "wcetview", "_", folder))
        return false;
    return QCoreApplication::installTranslator(&translator);
}
