// Report generation: sorting the documents handed over, running the report script and passing its output on.
#include "wcetview.h"

#include "qaistudio.h"
#include "qastnode.h"
#include "wcetprocess.h"
#include "wcetstate.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QRegExp>

#include <cstdio>

namespace {

// The current node's name and the script options its configuration asks for.
struct NodeOptions {
    QString name;
    QStringList options;
};

QString quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The script options made from a node's settings, each only when set.
QStringList settingOptions(const QAConfiguration& configuration)
{
    QStringList options;
    QString text = configuration.setting("zmv_template").toString();
    if (!text.isEmpty())
        options << "-zmv_template=" + quoted(text);
    text = configuration.setting("zmv_exttime").toString();
    if (!text.isEmpty())
        options << "-zmv_exttime=" + quoted(text);
    text = configuration.setting("zmk_entrypoints").toString();
    if (!text.isEmpty())
        options << "-entrypoints=" + text;
    int level = configuration.setting("zmv_compute_minmax").toInt();
    if (level != 0)
        options << "-level=" + QString::number(level);
    return options;
}

// Follows the studio's node provider to the current node. Any missing link
// leaves the name null and the options empty.
NodeOptions currentNodeOptions()
{
    NodeOptions found;
    if (!studioIFace)
        return found;
    QStringList providers = studioIFace->componentNames(IID_QAINodeProvider);
    if (providers.isEmpty())
        return found;
    QUnknownInterface* iface = nullptr;
    studioIFace->queryComponent(providers.first(), IID_QAINodeProvider, &iface);
    if (!iface)
        return found;
    QANodeItem* item = static_cast<QAINodeProvider*>(iface)->item();
    QANode* node = item ? item->node() : nullptr;
    if (node) {
        found.name = node->nodeName();
        QAStNode* studioNode = qobject_cast<QAStNode*>(node);
        QAConfiguration* configuration = studioNode ? studioNode->currentConfiguration() : nullptr;
        if (configuration)
            found.options = settingOptions(*configuration);
    }
    iface->release();
    return found;
}

QString reportFileName(bool openReport, const QString& nodeName)
{
    if (!openReport)
        return QStringLiteral("indexWCETreport.html");
    if (nodeName.isNull())
        return QStringLiteral("GroupWCETreport.html");
    return nodeName + ".WCETreport.html";
}

// Passes the next complete line waiting on `channel` of `process` to the
// output view, or with `rest` what is left after the last newline when no
// complete line waits (a last line without newline once the process has
// ended). False when there was nothing to pass on. The channel is chosen
// right before the read: the view may let other notifications run.
bool passLine(QProcess* process, QProcess::ProcessChannel channel, bool rest)
{
    process->setReadChannel(channel);
    QByteArray line;
    if (process->canReadLine())
        line = process->readLine();
    else if (rest && process->bytesAvailable() > 0)
        line = process->readAll();
    else
        return false;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (QAIOutputView* view = wcetOutputView()) {
        if (channel == QProcess::StandardOutput)
            view->appendOutput(QString::fromLocal8Bit(line));
        else
            view->appendError(QString::fromLocal8Bit(line));
    }
    return true;
}

} // namespace

QWidget* QAStWCETPlugin::create(QStringList& files, QWidget* parent, const char* name)
{
    return create(files, false, parent, name);
}

QWidget* QAStWCETPlugin::create(QStringList& files, bool openReport, QWidget*, const char*)
{
    const QRegExp tqfPattern("*.tqf", Qt::CaseInsensitive, QRegExp::Wildcard);
    const QRegExp tsfPattern("*.tsf", Qt::CaseInsensitive, QRegExp::Wildcard);
    const QRegExp reportPattern("*.tqf.html", Qt::CaseInsensitive, QRegExp::Wildcard);
    QStringList selection;
    tqfHtmlFile = QStringLiteral("");
    int tqfCount = 0;
    int tsfCount = 0;
    int reportCount = 0;
    for (const QString& file : files) {
        std::fputs(file.toLocal8Bit().constData(), stdout);
        if (tqfPattern.exactMatch(file)) {
            if (!selection.contains(file)) {
                selection << file;
                ++tqfCount;
            }
        } else if (tsfPattern.exactMatch(file)) {
            selection << file;
            ++tsfCount;
        } else if (reportPattern.exactMatch(file)) {
            if (file != tqfHtmlFile) {
                tqfHtmlFile = file;
                ++reportCount;
            }
        }
    }
    if (tqfCount < 2 && reportCount == 1) {
        if (openReport)
            executeBrowser(tqfHtmlFile);
    } else if (tsfCount >= 1 && tqfCount >= 1) {
        executeScript(selection, openReport);
    }
    return nullptr;
}

bool QAStWCETPlugin::executeScript(QStringList& files, bool openReport)
{
    if (!studioIFace)
        return false;
    NodeOptions node = currentNodeOptions();
    tqfHtmlFile = reportFileName(openReport, node.name);
    const QString reportOption = "-report=" + quoted(tqfHtmlFile);

    QStringList command = studioIFace->interpreterCommand();
    command << studioIFace->scriptDirectory() + QDir::separator() + "mergewcet.pl";
    if (!openReport)
        command << QStringLiteral("-silent");
    const QStringList fileOptions = fileArguments(files);
    command << fileOptions << reportOption << node.options;

    QStringList shown;
    shown << QStringLiteral("mergewcet.pl") << fileOptions << reportOption << node.options;
    if (QAIOutputView* view = wcetOutputView())
        view->appendOutput(shown.join(QLatin1Char(' ')));

    QPointer<QProcess> started = startCommand(command);
    if (!started)
        return false;
    // A local event loop keeps the output notifications coming while the
    // script runs, so both pipes are drained however much it writes and the
    // lines reach the view as they come; there is no time limit. User input
    // is held back meanwhile: to the user the call blocks until the report
    // is done.
    QEventLoop wait;
    connect(started, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &wait, &QEventLoop::quit);
    connect(started, &QObject::destroyed, &wait, &QEventLoop::quit);
    if (started && started->state() != QProcess::NotRunning)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

QProcess* QAStWCETPlugin::startCommand(const QStringList& command)
{
    process = new WCETProcess(this);
    connect(process, &QProcess::readyReadStandardError, this, &QAStWCETPlugin::readStderrUpdate);
    connect(process, &QProcess::readyReadStandardOutput, this, &QAStWCETPlugin::readUpdate);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
        &QAStWCETPlugin::eofUpdate);
    // The program gets the arguments as they are; no shell sees them.
    process->setProgram(command.value(0));
    process->setArguments(command.mid(1));
    process->start();
    if (!process->waitForStarted(-1)) {
        delete process;
        process = nullptr;
        return nullptr;
    }
    // Nothing is ever written to the command: a script that reads its input
    // sees its end instead of waiting, with user input held back, for ever.
    process->closeWriteChannel();
    return process;
}

WCETProcess* QAStWCETPlugin::notifyingProcess() const
{
    // A browser may still be running when a newer command has replaced
    // `process`; each notification belongs to the process that sent it.
    if (WCETProcess* sending = qobject_cast<WCETProcess*>(sender()))
        return sending;
    return qobject_cast<WCETProcess*>(process);
}

void QAStWCETPlugin::passLines(WCETProcess* from)
{
    if (from->passing_)
        return; // the pass already running takes these lines too
    from->passing_ = true;
    QPointer<WCETProcess> alive(from);
    // One line at a time from either stream, until neither has one: lines
    // that come in while one is shown join this pass instead of nesting a
    // new one for every notification.
    for (;;) {
        bool passed = passLine(from, QProcess::StandardOutput, from->ended_);
        if (!alive)
            return;
        passed = passLine(from, QProcess::StandardError, from->ended_) || passed;
        if (!alive)
            return;
        if (!passed)
            break;
    }
    from->passing_ = false;
    if (!from->ended_)
        return;
    if (from == process)
        process = nullptr;
    // The process may still be inside its own notification: delete it later,
    // from the event loop, and hear nothing more from it meanwhile.
    disconnect(from, nullptr, this, nullptr);
    from->deleteLater();
}

void QAStWCETPlugin::readUpdate()
{
    if (WCETProcess* from = notifyingProcess())
        passLines(from);
}

void QAStWCETPlugin::readStderrUpdate()
{
    if (WCETProcess* from = notifyingProcess())
        passLines(from);
}

void QAStWCETPlugin::eofUpdate()
{
    WCETProcess* ended = notifyingProcess();
    if (!ended)
        return;
    ended->ended_ = true;
    passLines(ended);
}
