// Drawing pages with QPainter: PNG images and PDF documents.
#ifndef WCET_RENDER_PAINTERBACKEND_H
#define WCET_RENDER_PAINTERBACKEND_H

#include "renderelement.h"

#include <QFile>
#include <QString>
#include <memory>

class QPainter;
class QPdfWriter;

/// The largest side of a PNG page, in pixels, and of a PDF page, in points.
const int RENDER_MAX_PNG_SIDE = 32767;
const int RENDER_MAX_PDF_SIDE = 14400;

/// Draws `page` on `painter` in page coordinates (one unit per pixel),
/// as the SVG writer describes it: same shapes, patterns, arrow heads and
/// fonts (`renderQFont`). Needs a QGuiApplication.
void paintRenderPage(QPainter& painter, const RenderPage& page);

/// Draws `page` on a white image of the page's size and saves it as PNG at
/// `path`. False (with `error` set) when the page is larger than a PNG can
/// hold or the file cannot be written.
bool writePngPage(const RenderPage& page, const QString& path, QString* error);

/// A PDF document of one page per diagram page, each page the size of its
/// diagram page in points, fonts embedded.
class RenderPdfDocument {
public:
    explicit RenderPdfDocument(const QString& path);
    ~RenderPdfDocument();
    RenderPdfDocument(const RenderPdfDocument&) = delete;
    RenderPdfDocument& operator=(const RenderPdfDocument&) = delete;

    /// Adds `page`; false (with `error` set) when the page is larger than a
    /// PDF page can be or the file cannot be written.
    bool addPage(const RenderPage& page, QString* error);
    /// Ends the document; false when it could not be written.
    bool finish(QString* error);

private:
    QString path_;
    QFile file_; ///< the document, from its first page on
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
};

#endif
