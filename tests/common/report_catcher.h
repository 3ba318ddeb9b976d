// A catcher for the reports made through Error, shared by the test suites.
#ifndef WCET_TESTS_COMMON_REPORT_CATCHER_H
#define WCET_TESTS_COMMON_REPORT_CATCHER_H

#include "error.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

/// Installs an Error handler for its lifetime that keeps every report, and
/// clears Error's counters. Catchers nest: while an inner one lives, the
/// reports go to it only; its destruction gives back the handler installed
/// before it (null included) and the outer catcher keeps what it had caught.
/// The counters are left as they are at destruction.
class ReportCatcher {
public:
    /// One report as the handler received it.
    struct Report {
        Error::Severity severity;
        QString message;
        QString file;
        int line;
        int column;
    };

    ReportCatcher()
        : previous_handler_(Error::handler_)
        , previous_catcher_(active())
    {
        Error::reset();
        active() = this;
        Error::setHandler(keep);
    }

    ~ReportCatcher()
    {
        Error::setHandler(previous_handler_);
        active() = previous_catcher_;
    }

    ReportCatcher(const ReportCatcher&) = delete;
    ReportCatcher& operator=(const ReportCatcher&) = delete;

    /// The reports caught so far, in order.
    const std::vector<Report>& reports() const { return reports_; }

    /// The reports so far as Error prints them on standard error, one entry
    /// each, without line feed.
    QStringList lines() const
    {
        QStringList result;
        for (const Report& report : reports_)
            result << line(report);
        return result;
    }

    /// The reports so far as Error prints them, each followed by a line feed;
    /// empty without reports.
    std::string text() const
    {
        std::string result;
        for (const Report& report : reports_)
            result += line(report).toStdString() + "\n";
        return result;
    }

    /// Forgets the reports so far; the counters stay.
    void clear() { reports_.clear(); }

    /// The line Error prints for `report` when no handler is installed: the
    /// file, or "warning:"/"error:" when the file is null, then the line and
    /// the column each followed by ":" unless 0, then the message.
    static QString line(const Report& report)
    {
        QString text;
        if (report.file.isNull())
            text = report.severity == Error::WARNING ? "warning:" : "error:";
        else
            text = report.file + ":";
        if (report.line != 0)
            text += QString::number(report.line) + ":";
        if (report.column != 0)
            text += QString::number(report.column) + ":";
        return text + report.message;
    }

private:
    // The catcher the installed handler hands reports to.
    static ReportCatcher*& active()
    {
        static ReportCatcher* current = nullptr;
        return current;
    }

    static void keep(
        Error::Severity severity, const QString& message, const QString& file, int line, int column)
    {
        if (ReportCatcher* catcher = active())
            catcher->reports_.push_back(Report { severity, message, file, line, column });
    }

    Error::Handler previous_handler_;
    ReportCatcher* previous_catcher_;
    std::vector<Report> reports_;
};

#endif
