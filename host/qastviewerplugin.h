// The base of the studio's viewer plug-ins: what the studio asks of every viewer.
#ifndef WCET_HOST_QASTVIEWERPLUGIN_H
#define WCET_HOST_QASTVIEWERPLUGIN_H

#include "qcomponent.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QAILogMonitor;
class QAIProgressMonitor;
class QARes;
class QToolBar;
class QWidget;

/// A viewer plug-in: a component plug-in object that presents itself to the
/// studio (names, icons, file patterns) and opens the documents the user
/// chooses for it. The studio creates one through the library's
/// `ucm_instantiate`, calls `initialize` first and then the other operations,
/// all on its GUI thread.
class QAStViewerPlugin : public QGPlugin {
    Q_OBJECT
public:
    QAStViewerPlugin();
    ~QAStViewerPlugin() override;

    /// Short identifying name, not translated.
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    virtual QString author() const = 0;
    virtual QString version() const = 0;
    /// Sets the plug-in up with the studio's component interface `iface`
    /// (null: forget the studio) and the studio's resources `res`.
    virtual void initialize(QUnknownInterface* iface, QARes* res) = 0;
    /// Wildcard patterns, ';'-separated, of the documents the plug-in opens.
    virtual QStringList accept() = 0;
    /// File-dialog filters: a title followed by its patterns in parentheses.
    virtual QStringList filters() = 0;
    /// Opens `files`; returns the window opened, or null when none.
    virtual QWidget* create(QStringList& files, QWidget* parent, const char* name) = 0;
    /// Opens `files`; `openReport` asks for a finished report to be shown to
    /// the user. Returns the window opened, or null when none.
    virtual QWidget* create(QStringList& files, bool openReport, QWidget* parent, const char* name) = 0;
    /// Exports the current report as `directory`/`name`.html.
    virtual void exportHTML(
        const QString& directory, const QString& name, QAIProgressMonitor* progress, QAILogMonitor* log)
        = 0;
    /// True when the plug-in has a window open on `file`.
    virtual bool openedWindow(const QString& file) = 0;
    /// Connects the plug-in's accepted notification to `member` of `receiver`.
    virtual void connectAccepted(QObject* receiver, const char* member) = 0;
    /// Connects the plug-in's rejected notification to `member` of `receiver`.
    virtual void connectRejected(QObject* receiver, const char* member) = 0;
    /// The plug-in's preference page, or null when it has none.
    virtual QWidget* preferenceSettings() = 0;
    /// The name shown for `kind`: 1 menus, 2 long name, 3 report name, any other the full name.
    virtual QString pluginName(int kind) = 0;
    /// Path of the plug-in's icon file.
    virtual QString pluginIcon() = 0;
    virtual QString pluginDescription() = 0;
    virtual QString pluginCompanyName() = 0;
    /// The company's icon file name.
    virtual QString pluginCompanyIcon() = 0;
    virtual QString pluginCompanyDescription() = 0;
    virtual QString pluginCopyRight() = 0;
    virtual QString pluginVersion() = 0;
    virtual QDate pluginCreation() = 0;
    /// Tool bars the plug-in adds to the studio; the studio does not own them.
    virtual QList<QToolBar*> toolbars() = 0;
};

#endif
