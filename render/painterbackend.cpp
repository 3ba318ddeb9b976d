// The QPainter backend: every element kind drawn as the SVG writer draws it.
#include "painterbackend.h"

#include "qttextmeasurer.h"
#include "renderstyle.h"
#include "style.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace {

// Draws a page of elements through one painter routine shared by both outputs, a PNG image per
// page and a PDF document of many pages. Each element's shape is drawn first, by a switch on its
// kind that sets the pen and brush it needs, then its text over it. The PDF side opens its file
// with the first page, keeps painter and writer from page to page, and learns whether all was
// written only when it is finished. Both outputs refuse a page beyond their size limit before
// creating anything for it.
QColor qcolour(const RGBValue& c) { return QColor(c.red & 255, c.green & 255, c.blue & 255); }

// Builds the pen from the element's style. A return arrow whose style has no dashes still gets 6
// on and 3 off, while a deletion mark stays solid whatever its style says.
QPen linePen(const RenderElement& e, qreal width = 1)
{
    QPen pen(qcolour(e.style->lineColor()), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    const std::vector<double> dashes = renderDashPattern(e.style->lineStyle());
    QVector<qreal> pattern(dashes.begin(), dashes.end());
    if (pattern.isEmpty() && e.kind == RenderKind::ReturnArrow)
        pattern = { 6, 3 };
    if (!pattern.isEmpty() && e.kind != RenderKind::DeletionMark) {
        // Qt counts dash lengths in pen widths, so they are divided by the width to keep their
        // length on the page: 6 and 3 become 2 and 1 for a pen 3 wide.
        for (qreal& step : pattern)
            step /= width;
        pen.setDashPattern(pattern);
    }
    return pen;
}

void arrowHead(QPainter& p, const RenderElement& e, qreal x, qreal y, bool right)
{
    // The offset from the tip back to the barbs: a head pointing right with its tip at x = 100 has
    // them at 91, one pointing left at 109.
    const qreal d = right ? -9 : 9;
    const QColor line = qcolour(e.style->lineColor());
    p.setPen(QPen(line, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    switch (e.style->arrowStyle()) {
    case Style::OPEN_ARROW:
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({ QPointF(x + d, y - 4), QPointF(x, y), QPointF(x + d, y + 4) }));
        break;
    case Style::HALF_ARROW:
        p.drawLine(QPointF(x + d, y - 4), QPointF(x, y));
        break;
    default:
        p.setBrush(line);
        p.drawPolygon(QPolygonF({ QPointF(x, y), QPointF(x + d, y - 4), QPointF(x + d, y + 4) }));
        break;
    }
}

// A box drawn with a rectangle (head, action, note, glyph box) has a solid
// border, as the SVG's rectangles: the style's line pattern is for lines and
// for the bars, which both backends draw as paths.
void boxed(QPainter& p, const RenderElement& e)
{
    if (e.kind == RenderKind::ActivationBar)
        p.setPen(linePen(e));
    else
        p.setPen(QPen(qcolour(e.style->lineColor()), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(qcolour(e.style->backColor()));
    p.drawRect(QRectF(QPointF(e.x, e.y), QPointF(e.x2, e.y2)));
}

void diamond(QPainter& p, const RenderElement& e)
{
    const qreal cx = (e.x + e.x2) / 2, cy = (e.y + e.y2) / 2;
    p.drawPolygon(QPolygonF({ QPointF(cx, e.y), QPointF(e.x2, cy), QPointF(cx, e.y2), QPointF(e.x, cy) }));
}

void cross(QPainter& p, const RenderElement& e)
{
    p.drawLine(QPointF(e.x, e.y), QPointF(e.x2, e.y2));
    p.drawLine(QPointF(e.x, e.y2), QPointF(e.x2, e.y));
}

void shapes(QPainter& p, const RenderElement& e)
{
    // The painter keeps its brush from element to element, so it is cleared here; otherwise the
    // trigger mark and the loop frame would be filled with the last colour used.
    p.setBrush(Qt::NoBrush);
    switch (e.kind) {
    case RenderKind::Lifeline:
    case RenderKind::SynchronisationBar:
        p.setPen(linePen(e, e.kind == RenderKind::SynchronisationBar ? 3 : 1));
        p.drawLine(QPointF(e.x, e.y), QPointF(e.x2, e.y2));
        return;
    case RenderKind::MessageArrow:
    case RenderKind::ReturnArrow:
    case RenderKind::Creation:
        p.setPen(linePen(e));
        p.drawLine(QPointF(e.x, e.y), QPointF(e.x2, e.y2));
        // The head points the way the line runs, right also when both ends have the same x.
        arrowHead(p, e, e.x2, e.y2, e.x2 >= e.x);
        return;
    case RenderKind::SelfCall:
        p.setPen(linePen(e));
        p.drawPolyline(
            QPolygonF({ QPointF(e.x, e.y), QPointF(e.x2, e.y), QPointF(e.x2, e.y2), QPointF(e.x, e.y2) }));
        // The path ends back at e.x on the lower level, coming from e.x2, so the head always
        // points left.
        arrowHead(p, e, e.x, e.y2, false);
        return;
    case RenderKind::DeletionMark:
        p.setPen(linePen(e, 2));
        cross(p, e);
        return;
    case RenderKind::ThreadBand: {
        QColor colour = qcolour(e.colour);
        colour.setAlphaF(e.flags & RenderElement::ACTIVE ? 0.5 : 0.2);
        p.fillRect(QRectF(QPointF(e.x, e.y), QPointF(e.x2, e.y2)), colour);
        return;
    }
    case RenderKind::GlyphMark: {
        p.setPen(linePen(e));
        const qreal cx = (e.x + e.x2) / 2;
        switch (e.glyph_type) {
        case 1:
            p.setBrush(QColor(0xd6, 0x27, 0x28));
            p.drawPolygon(QPolygonF({ QPointF(cx, e.y), QPointF(e.x2, e.y2), QPointF(e.x, e.y2) }));
            return;
        case 2:
            boxed(p, e);
            // The box has set a solid pen of its own; the cross takes the style's line pattern
            // again.
            p.setPen(linePen(e));
            cross(p, e);
            return;
        case 3:
            p.setBrush(QColor(0xff, 0x7f, 0x0e));
            diamond(p, e);
            return;
        default:
            boxed(p, e);
            return;
        }
    }
    case RenderKind::TriggerMark:
        p.setPen(linePen(e));
        diamond(p, e);
        return;
    case RenderKind::LoopFrame: {
        // One path as in the SVG, so that the dashes run on round the corners;
        // the edges where the frame is cut stay open.
        p.setPen(linePen(e));
        QPainterPath frame(QPointF(e.x, e.y));
        if (e.flags & RenderElement::CONTINUED_ABOVE)
            frame.moveTo(e.x2, e.y);
        else
            frame.lineTo(e.x2, e.y);
        frame.lineTo(e.x2, e.y2);
        if (e.flags & RenderElement::CONTINUED_BELOW)
            frame.moveTo(e.x, e.y2);
        else
            frame.lineTo(e.x, e.y2);
        // The left edge is drawn for a cut frame too: a frame open below has moved to the lower
        // left corner without drawing.
        frame.lineTo(e.x, e.y);
        p.drawPath(frame);
        return;
    }
    case RenderKind::TimeLabel:
        // It has no shape; its text is drawn by paintRenderPage, as for other elements.
        return;
    case RenderKind::LifelineHead:
    case RenderKind::ActivationBar:
    case RenderKind::ActionBox:
    case RenderKind::Note:
        boxed(p, e);
        return;
    }
}

} // namespace

void paintRenderPage(QPainter& painter, const RenderPage& page)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, page.width, page.height), Qt::white);
    // Elements are painted in the page's order, so later ones cover earlier ones where they
    // overlap.
    for (const RenderElement& e : page.elements) {
        shapes(painter, e);
        if (e.text_size == 0)
            continue;
        painter.setFont(renderQFont(*e.style));
        painter.setPen(qcolour(e.style->textColor()));
        // Given a point, drawText takes it as the left end of the baseline, not as the top of the
        // text.
        painter.drawText(QPointF(e.text_x, e.text_y), page.text(e).toString());
    }
}

namespace {

QString tooLarge(const RenderPage& page, const char* format, int limit, const char* unit)
{
    // Pages are numbered from 0 inside and from 1 in the message. The unit fills both places
    // marked %4.
    return QString("page %1 is %2 x %3 %4, more than a %5 page can hold (%6 %4 a side): "
                   "draw fewer rows per page (--page-size) or fewer columns (--instances)")
        .arg(page.number + 1)
        .arg(page.width)
        .arg(page.height)
        .arg(unit)
        .arg(format)
        .arg(limit);
}

} // namespace

bool writePngPage(const RenderPage& page, const QString& path, QString* error)
{
    if (page.width > RENDER_MAX_PNG_SIDE || page.height > RENDER_MAX_PNG_SIDE) {
        *error = tooLarge(page, "PNG", RENDER_MAX_PNG_SIDE, "pixels");
        return false;
    }
    QImage image(int(page.width), int(page.height), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        paintRenderPage(painter, page);
    }
    // Flushed before it counts as written: a full disk may show only then.
    QFile file(path);
    // The steps run in this order and stop at the first that fails, so one message covers opening,
    // encoding and flushing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !image.save(&file, "PNG")
        || !file.flush()) {
        *error = QString("cannot write %1").arg(path);
        return false;
    }
    return true;
}

RenderPdfDocument::RenderPdfDocument(const QString& path)
    : path_(path)
{
}

RenderPdfDocument::~RenderPdfDocument()
{
    // An error found here is dropped, so a caller who wants to know of it must call finish first;
    // the call made here then finds no painter and does nothing.
    QString ignored;
    finish(&ignored);
}

bool RenderPdfDocument::addPage(const RenderPage& page, QString* error)
{
    if (page.width > RENDER_MAX_PDF_SIDE || page.height > RENDER_MAX_PDF_SIDE) {
        *error = tooLarge(page, "PDF", RENDER_MAX_PDF_SIDE, "points");
        return false;
    }
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Point, QString(), QPageSize::ExactMatch);
    if (!writer_) {
        // The writer is given the file opened here, so that a file that
        // cannot be created is found before QPdfWriter would silently drop
        // it, and a full disk when the file is flushed at the end.
        file_.setFileName(path_);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QString("cannot write %1").arg(path_);
            return false;
        }
        writer_.reset(new QPdfWriter(&file_));
        // At 72 dots an inch one painter unit is one point, so the page's coordinates are used
        // unscaled.
        writer_->setResolution(72);
        writer_->setPageSize(size);
        writer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        writer_->setCreator("tdf render");
        painter_.reset(new QPainter(writer_.get()));
    } else {
        // The size must be set before newPage, since it holds for pages begun after it.
        writer_->setPageSize(size);
        writer_->newPage();
    }
    paintRenderPage(*painter_, page);
    return true;
}

bool RenderPdfDocument::finish(QString* error)
{
    // Without a page the file was never opened, and that counts as success.
    if (!painter_)
        return true;
    // The painter ends first, then the writer goes, and only then is the file flushed and closed,
    // since each still uses the next.
    bool ended = painter_->end();
    painter_.reset();
    writer_.reset();
    // The flush stands first in the condition so that it runs even when ending the painter failed.
    ended = file_.flush() && ended;
    file_.close();
    if (!ended)
        *error = QString("cannot write %1").arg(path_);
    return ended;
}
