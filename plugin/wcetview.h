// The worst-case-times viewer plug-in: runs the report script and shows or exports its HTML report.
#ifndef WCET_PLUGIN_WCETVIEW_H
#define WCET_PLUGIN_WCETVIEW_H

#include "qastviewerplugin.h"

#include <QProcess>

class WCETProcess;

/// The studio's "Worst Case Times" viewer. Given `*.tsf` and `*.tqf` trace
/// results it runs the studio's report script `mergewcet.pl` with the options
/// of the studio's current node and waits for it, while the script's output
/// lines go to the studio's output view; given one new `*.tqf.html` report it
/// opens the report in the desktop's browser with `xdg-open`. Created by
/// `ucm_instantiate`; all calls come from the studio's GUI thread.
///
/// The studio interface, the icon path and the name of the current report
/// are shared by every plug-in object of the library: the last `initialize`
/// and the last `create` of any object decide them.
class QAStWCETPlugin : public QAStViewerPlugin {
    Q_OBJECT
public:
    QAStWCETPlugin();
    ~QAStWCETPlugin() override;

    /// "WCET".
    QString name() const override;
    QString description() const override;
    QString author() const override;
    QString version() const override;
    /// Keeps the studio interface found through `iface` and the icon path in
    /// the studio's icon folder. A null `iface` forgets the studio and keeps
    /// the icon path; an interface without the studio leaves the icon path
    /// unchanged too. `res` is not used. Every call also installs the
    /// translation of the user's locale from the translations installed with
    /// the module (see installWcetTranslator), or takes the one an earlier
    /// call installed away when there is none.
    void initialize(QUnknownInterface* iface, QARes* res) override;
    /// "*.tqf.html;*.tsf;*.tqf", "*.tqf.html", "*.tsf;*.tqf".
    QStringList accept() override;
    /// One filter offering `*.tsf`, `*.tqf` and `*.tqf.json`.
    QStringList filters() override;
    /// The same as `create(files, false, parent, name)`.
    QWidget* create(QStringList& files, QWidget* parent, const char* name) override;
    /// Sorts `files` by kind and then opens the one new report in the browser
    /// (only when `openReport` is set), or runs the report script over the
    /// trace files and waits for it, or does nothing when neither fits. Each
    /// name is printed on standard output as it is met. Always returns null:
    /// the plug-in opens no window of its own. `parent` and `name` are not used.
    QWidget* create(QStringList& files, bool openReport, QWidget* parent, const char* name) override;
    /// Copies the current report to `directory`/`name`.html and prints that
    /// target path on standard output. A failed copy is reported as one line
    /// on the output view's error output naming both files. The monitors are
    /// not used.
    void exportHTML(const QString& directory, const QString& name, QAIProgressMonitor* progress,
        QAILogMonitor* log) override;
    /// Always false: the plug-in keeps no windows.
    bool openedWindow(const QString& file) override;
    /// Does nothing: the plug-in has no accepted notification.
    void connectAccepted(QObject* receiver, const char* member) override;
    /// Does nothing: the plug-in has no rejected notification.
    void connectRejected(QObject* receiver, const char* member) override;
    /// Null: the plug-in has no preferences.
    QWidget* preferenceSettings() override;
    QString pluginName(int kind) override;
    /// The icon path set by `initialize`; a null string before the first one.
    QString pluginIcon() override;
    QString pluginDescription() override;
    QString pluginCompanyName() override;
    /// "logo_90x90.xpm", a bare file name the studio resolves.
    QString pluginCompanyIcon() override;
    QString pluginCompanyDescription() override;
    /// A null string: the plug-in states no copyright.
    QString pluginCopyRight() override;
    QString pluginVersion() override;
    /// Today's date, taken when asked.
    QDate pluginCreation() override;
    /// No tool bars.
    QList<QToolBar*> toolbars() override;

    /// Runs the report script over `files` (trace files in the order given),
    /// naming the report the script is to write and passing the current
    /// node's settings, and waits for it to end while its output flows to the
    /// output view. Returns true when the script was started (it has ended by
    /// then, whatever its exit status), false when it could not be started or
    /// no studio is known.
    bool executeScript(QStringList& files, bool openReport);
    /// Starts `xdg-open` on `file` and returns without waiting. When it
    /// cannot be started the user is told in a critical message box, and the
    /// call returns once the box is closed.
    void executeBrowser(const QString& file);

public slots:
    /// Passes the lines waiting on the sending process to the output view,
    /// each once and in order: standard output to `appendOutput`, standard
    /// error to `appendError`, each complete line in one call. Lines that come
    /// in while a line is shown join the pass already running.
    virtual void readUpdate();
    /// The same as `readUpdate`, for the standard-error notification.
    virtual void readStderrUpdate();
    /// Called when the sending process has exited: passes on the lines still
    /// waiting on both streams (a last line without newline included), then
    /// disposes of the process object once control is back in the event loop.
    virtual void eofUpdate();

private:
    /// The process a notification came from, or the current one when a slot
    /// is called directly; null when there is none.
    WCETProcess* notifyingProcess() const;
    /// Passes the lines waiting on `from` on, and disposes of it at the end
    /// when it has exited. Does nothing while a pass over `from` is running.
    void passLines(WCETProcess* from);
    /// Creates a process for `command` (program first), connects its
    /// notifications and starts it. Returns the running process, also stored
    /// in `process`, or null with `process` null when it did not start.
    QProcess* startCommand(const QStringList& command);

    QProcess* process;
};

#endif
