// The process of an external command the viewer plug-in runs, with where passing its output on stands.
#ifndef WCET_PLUGIN_WCETPROCESS_H
#define WCET_PLUGIN_WCETPROCESS_H

#include <QProcess>
#include <QStringList>

/// A `QProcess` started by the viewer plug-in (the report script or the
/// browser). Besides the process it notes whether the plug-in is passing its
/// output lines on right now and whether it has exited, so that notifications
/// arriving while a line is being shown (an output view may let events run)
/// do not start a second pass over the same lines.
class WCETProcess : public QProcess {
    Q_OBJECT
public:
    using QProcess::QProcess;

    /// True while the plug-in passes this process's lines on; a notification
    /// meanwhile leaves its lines to that pass.
    bool passing_ = false;
    /// True once the process has exited: the pass then also passes on what is
    /// left after the last newline, and disposes of the process at its end.
    bool ended_ = false;
};

/// A file name as a command argument: a name that starts with "-" gets
/// "./" in front, so that a file cannot pass itself off as an option of the
/// script or the browser. Every other name is passed as it is.
inline QString fileArgument(const QString& file)
{
    return file.startsWith(QLatin1Char('-')) ? QStringLiteral("./") + file : file;
}

/// `fileArgument` of every name, in order.
inline QStringList fileArguments(const QStringList& files)
{
    QStringList arguments;
    for (const QString& file : files)
        arguments << fileArgument(file);
    return arguments;
}

#endif
