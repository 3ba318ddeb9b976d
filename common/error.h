// Error: the one place through which the trace library reports problems.
#ifndef WCET_COMMON_ERROR_H
#define WCET_COMMON_ERROR_H

#include <QString>

#include <string>

/// Process-wide error and warning reporting. Every report raises a counter and
/// goes either to the handler the host installed or, when none is installed,
/// to standard error as one line "file:line:column:message". The class has
/// static members only and is never instantiated; nothing here is
/// synchronised, callers on several threads must serialise their use.
class Error {
public:
    enum Severity { WARNING = 0, ERROR = 1 };

    /// A host's report handler: severity, message, file, line, column.
    typedef void (*Handler)(Error::Severity, const QString&, const QString&, int, int);

    /// Reports a warning: raises warn_count_, then hands it to the handler or prints it.
    static void warning(const QString& message, const QString& file, int line, int column);
    /// Reports an error: raises error_count_, then hands it to the handler or prints it.
    static void error(const QString& message, const QString& file, int line, int column);
    /// Sets both counters to 0; the installed handler remains.
    static void reset();
    /// Installs a handler; null restores printing on standard error.
    static void setHandler(Handler handler);

    /// The start of the line printed for a report when no handler is
    /// installed, everything before the message: the file name and ":" (or,
    /// for a null file name, "warning:" or "error:"), then the line and the
    /// column, each followed by ":" and left out when 0. A handler that
    /// prints reports in its own way (coloured, say) uses it to keep the
    /// printed text.
    static std::string location(Severity severity, const QString& file, int line, int column);

    static Handler handler_;
    static int error_count_;
    static int warn_count_;

private:
    Error() = delete;
};

#endif
