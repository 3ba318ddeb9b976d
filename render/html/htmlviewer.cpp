// Filling the viewer's page template with its code, styles and the trace data.
#include "htmlviewer.h"

#include "viewerdata.h"
#include "viewergeometry.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// The resource initialiser must be called from the global namespace.
static void initViewerResources() { Q_INIT_RESOURCE(viewer); }

namespace {

QByteArray resource(const char* name)
{
    QFile file(QString(":/viewer/") + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The page's scripts in the order they depend on each other; they run as
// one script so that each sees what the previous ones declare.
const char* const scripts[]
    = { "data.js", "styles.js", "layout.js", "draw.js", "svgcontext.js", "viewer.js" };

QByteArray script()
{
    QByteArray code;
    for (const char* name : scripts)
        code += "// " + QByteArray(name) + "\n" + resource(name) + "\n";
    return code;
}

} // namespace

bool HtmlViewer::isScale(const QString& scale)
{
    return scale == "logical" || scale == "time" || scale == "compressed";
}

QByteArray HtmlViewer::page(TDF& reader, const HtmlViewerOptions& options)
{
    initViewerResources();
    const ViewerData data(reader, viewerGeometry(reader));
    QByteArray settings
        = QJsonDocument(QJsonObject { { "title", options.title }, { "scale", options.scale } })
              .toJson(QJsonDocument::Compact);
    settings.replace("<", "\\u003c");
    // The template's markers are each replaced once, in order, so that no
    // inserted text is searched for the markers that follow it.
    const QByteArray page = resource("viewer.html");
    const struct {
        const char* marker;
        QByteArray text;
    } parts[] = {
        { "@TITLE@", options.title.toHtmlEscaped().toUtf8() },
        { "/*@CSS@*/", resource("viewer.css") },
        { "@SETTINGS@", settings },
        { "@DATA@", data.json() },
        { "/*@JS@*/", script() },
    };
    QByteArray out;
    out.reserve(page.size() + data.json().size() + 200000);
    int from = 0;
    for (const auto& part : parts) {
        const int at = page.indexOf(part.marker, from);
        if (at < 0)
            continue;
        out.append(page.constData() + from, at - from);
        out.append(part.text);
        from = at + int(qstrlen(part.marker));
    }
    out.append(page.constData() + from, page.size() - from);
    return out;
}

bool HtmlViewer::writeFile(TDF& reader, const HtmlViewerOptions& options, const QString& path, QString* error)
{
    // A save file leaves no half-written page behind when the disk fills.
    QSaveFile file(path);
    const QByteArray bytes = page(reader, options);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QString("%1: cannot write: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
