// The viewer plug-in's registration: entry points, shared state, set-up, metadata and file patterns.
#include "wcetview.h"

#include "qaistudio.h"
#include "wcetstate.h"
#include "wcettranslator.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

// Gives a host the two entry points it finds by name and holds the state that all plug-in objects
// of the library share. After ucm_instantiate the host calls initialize, which installs the
// translation and replaces the studio pointer and, when a studio is found, the icon path. Report
// generation and export reach the studio through that pointer, so until one is found no script
// runs and no output line is shown. The remaining methods answer questions about names, patterns
// and windows without changing this state.
QAIStudio* studioIFace = nullptr;
QString iconPath;
QString tqfHtmlFile;

QAIOutputView* wcetOutputView() { return studioIFace ? studioIFace->outputView() : nullptr; }

namespace {

// The folder of this module's file, from which the installed translations
// are found; a null string when the loader cannot tell.
QString moduleFolder()
{
    Dl_info info;
    // The address of a function in this module makes dladdr name the library's own file rather
    // than the host program's.
    if (!dladdr(reinterpret_cast<void*>(&moduleFolder), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

} // namespace

QUnknownInterface* ucm_instantiate()
{
    // The count starts at 0 and iface() adds nothing, so addRef makes it 1 and the host's matching
    // release deletes the object. Left at 0, that release would return early and the object would
    // stay.
    QUnknownInterface* iface = (new QAStWCETPlugin)->iface();
    iface->addRef();
    return iface;
}

const char* qt_ucm_query_verification_data()
{
    return "pattern=QT_UCM_VERIFICATION_DATA\nversion=3.3.8\nflags=01\n"
           "buildkey=x86_64 Linux g++-4 full-config no-opengl QT_NO_LIBRARY_UNLOAD";
}

QAStWCETPlugin::QAStWCETPlugin()
    : process(nullptr)
{
}

QAStWCETPlugin::~QAStWCETPlugin() = default;

void QAStWCETPlugin::initialize(QUnknownInterface* iface, QARes*)
{
    const QString folder = moduleFolder();
    // A null folder is passed on as null; appending to it would give a path that starts at the
    // file system root.
    installWcetTranslator(folder.isNull() ? folder : folder + "/" WCET_TRANSLATIONS_FROM_BINARY);
    // The old studio is released only after the query has added the new reference. When both are
    // the same object, its count thus never touches 0 in between.
    QAIStudio* previous = studioIFace;
    studioIFace = nullptr;
    if (iface) {
        QUnknownInterface* found = nullptr;
        iface->queryInterface(IID_QAIStudio, &found);
        studioIFace = static_cast<QAIStudio*>(found);
        if (studioIFace)
            iconPath = studioIFace->iconDirectory() + QDir::separator() + "wcet.png";
    }
    // The shared state holds one reference; drop the one it held before.
    if (previous)
        previous->release();
}

QString QAStWCETPlugin::name() const { return QStringLiteral("WCET"); }

QString QAStWCETPlugin::description() const
{
    return tr("The Max Time Viewer", "Max Time Plugin Description");
}

QString QAStWCETPlugin::author() const
{
    return tr("Pelorin Quorvel Ostraval Gui Team", "Max Time Plugin Author");
}

QString QAStWCETPlugin::version() const { return tr("Version 1.0.0", "Max Time Plugin Version"); }

QStringList QAStWCETPlugin::accept()
{
    return { QStringLiteral("*.tqf.html;*.tsf;*.tqf"), QStringLiteral("*.tqf.html"),
        QStringLiteral("*.tsf;*.tqf") };
}

QStringList QAStWCETPlugin::filters()
{
    return { tr("Max Time", "Max Time Plugin Extended Filters") + " (*.tsf;*.tqf;*.tqf.json)" };
}

bool QAStWCETPlugin::openedWindow(const QString&) { return false; }

void QAStWCETPlugin::connectAccepted(QObject*, const char*) { }

void QAStWCETPlugin::connectRejected(QObject*, const char*) { }

QWidget* QAStWCETPlugin::preferenceSettings() { return nullptr; }

QString QAStWCETPlugin::pluginName(int kind)
{
    // Kinds 1 and 2 share their source text but differ in the disambiguation string, so a
    // translation can word them differently.
    switch (kind) {
    case 1:
        return tr("Worst Case Times", "Short Name for menus");
    case 2:
        return tr("Worst Case Times", "long Name");
    case 3:
        return tr("Worst Case Times Report", "Report Name");
    default:
        return tr("Pelorin Quorvel Ostraval Max Time", "Plugin Name");
    }
}

QString QAStWCETPlugin::pluginIcon() { return iconPath; }

QString QAStWCETPlugin::pluginDescription()
{
    return tr("Pelorin Quorvel Ostraval Max Time Viewer Description", "Plugin Description");
}

QString QAStWCETPlugin::pluginCompanyName() { return tr("Pelorin Quorvel", "Plugin Company Name"); }

QString QAStWCETPlugin::pluginCompanyIcon() { return QStringLiteral("logo_90x90.xpm"); }

QString QAStWCETPlugin::pluginCompanyDescription()
{
    return tr("Pelorin Quorvel, This plugin launch a Max Time viewer for Pelorin Quorvel Ostraval.",
        "Plugin Company Description");
}

QString QAStWCETPlugin::pluginCopyRight() { return QString(); }

QString QAStWCETPlugin::pluginVersion() { return tr("Version 1.1.0", "Plugin Version"); }

QDate QAStWCETPlugin::pluginCreation() { return QDate::currentDate(); }

QList<QToolBar*> QAStWCETPlugin::toolbars() { return {}; }
