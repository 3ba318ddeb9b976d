// The interactive HTML viewer: one self-contained page per trace.
#ifndef WCET_RENDER_HTML_HTMLVIEWER_H
#define WCET_RENDER_HTML_HTMLVIEWER_H

#include <QByteArray>
#include <QString>

class TDF;

/// What the page shows first.
struct HtmlViewerOptions {
    QString title; ///< shown in the tab and the tool bar
    QString scale = "logical"; ///< first vertical scale: "logical", "time" or "compressed"
};

/// Writes the page that shows a trace: the viewer's code and styles inline
/// and the trace embedded as compact data (see `ViewerData`), so that the
/// file opens offline with nothing beside it.
class HtmlViewer {
public:
    /// The page for the objects `reader` holds now.
    static QByteArray page(TDF& reader, const HtmlViewerOptions& options);

    /// Writes `page` to `path`. False, with `error` set to a message naming
    /// the file, when the file cannot be written completely.
    static bool writeFile(TDF& reader, const HtmlViewerOptions& options, const QString& path, QString* error);

    /// Whether `scale` names one of the vertical scales the page offers.
    static bool isScale(const QString& scale);
};

#endif
