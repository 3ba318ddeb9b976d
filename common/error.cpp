// Error reporting: counters, the host handler and the standard-error line.
#include "error.h"

#include <iostream>

// Counts each warning or error and then passes it on through report(), to the installed handler or
// else to standard error. The counter is raised first, so a handler that reads it already sees the
// current report included.
Error::Handler Error::handler_ = nullptr;
int Error::error_count_ = 0;
int Error::warn_count_ = 0;

namespace {

void report(Error::Severity severity, const QString& message, const QString& file, int line, int column)
{
    if (Error::handler_) {
        Error::handler_(severity, message, file, line, column);
        return;
    }
    // The line is put together first and written in one piece.
    std::string text = Error::location(severity, file, line, column);
    text += message.toLocal8Bit().toStdString();
    text += '\n';
    std::cerr << text << std::flush;
}

} // namespace

void Error::warning(const QString& message, const QString& file, int line, int column)
{
    ++warn_count_;
    report(WARNING, message, file, line, column);
}

void Error::error(const QString& message, const QString& file, int line, int column)
{
    ++error_count_;
    report(ERROR, message, file, line, column);
}

void Error::reset()
{
    error_count_ = 0;
    warn_count_ = 0;
}

void Error::setHandler(Handler handler) { handler_ = handler; }

std::string Error::location(Severity severity, const QString& file, int line, int column)
{
    std::string text;
    if (!file.isNull())
        text += file.toLatin1().toStdString() + ":";
    else
        text += severity == WARNING ? "warning:" : "error:";
    if (line != 0)
        text += std::to_string(line) + ":";
    if (column != 0)
        text += std::to_string(column) + ":";
    return text;
}
