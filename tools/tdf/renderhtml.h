// tdf render -o FILE.html: the interactive viewer page of each trace.
#ifndef WCET_TOOLS_TDF_RENDERHTML_H
#define WCET_TOOLS_TDF_RENDERHTML_H

#include "htmlviewer.h"

#include <QStringList>

class TDF;

/// Whether `output` names an HTML page (by its extension).
bool isHtmlOutput(const QString& output);

/// Writes one viewer page per trace: to the output for a single trace; with
/// several, numbered before the extension ("run-1.html", "run-2.html", ...),
/// the first page renamed when the second trace arrives.
class ViewerPages {
public:
    /// Pages for `output`, titled after the file `source`, first shown on `scale`.
    ViewerPages(const QString& output, const QString& source, const QString& scale);

    /// Writes the page of the trace `reader` holds now, the `number`-th (from 1).
    /// A file that cannot be written is reported on standard error.
    void addTrace(TDF& reader, int number);

    /// Says on standard error how many pages were written; true when every
    /// page could be written.
    bool finish() const;

private:
    QString output_;
    QString source_;
    HtmlViewerOptions options_;
    QStringList written_;
    bool failed_ = false;
};

#endif
