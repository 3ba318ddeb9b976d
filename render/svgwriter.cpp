// The SVG writer: style sheet, arrow-head definitions and one group per element.
#include "svgwriter.h"

#include "renderstyle.h"
#include "style.h"

#include <QIODevice>
#include <QMap>

#include <cmath>
#include <cstdio>

namespace {

QByteArray number(double value)
{
    // Two decimals at most, rounded once, so the text is the same on every machine.
    const long long hundredths = std::llround(value * 100);
    QByteArray text = QByteArray::number(hundredths / 100);
    if (hundredths < 0 && hundredths > -100)
        text.prepend('-');
    long long fraction = std::llabs(hundredths % 100);
    if (fraction) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10)
            text += char('0' + fraction % 10);
    }
    return text;
}

QByteArray colour(const RGBValue& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red & 255, c.green & 255, c.blue & 255);
    return text;
}

QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (char c : text.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // XML cannot carry the other control characters at all.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ? ' ' : c;
        }
    }
    return out;
}

// The arrow head ids: one shape per Style::Arrow, pointing right or left.
const char* headId(Style::Arrow arrow, bool right)
{
    static const char* const ids[3][2] = { { "hpl", "hpr" }, { "hol", "hor" }, { "hhl", "hhr" } };
    const int shape = arrow == Style::OPEN_ARROW ? 1 : arrow == Style::HALF_ARROW ? 2 : 0;
    return ids[shape][right ? 1 : 0];
}

class Writer {
public:
    explicit Writer(QIODevice& out)
        : out_(out)
    {
    }

    bool write(const RenderPage& page);

private:
    void styles(const RenderPage& page);
    void element(const RenderElement& element);
    void shapes(const RenderElement& element);
    void text(const RenderElement& element);
    void arrowHead(const RenderElement& element, double x, double y, bool right);
    void flushIfFull()
    {
        if (buffer_.size() >= 16384)
            flush();
    }
    void flush()
    {
        ok_ = ok_ && out_.write(buffer_) == buffer_.size();
        buffer_.clear();
    }

    QIODevice& out_;
    QByteArray buffer_;
    bool ok_ = true;
    QMap<const Style*, QByteArray> classes_;
};

bool Writer::write(const RenderPage& page)
{
    const QByteArray w = number(page.width), h = number(page.height);
    buffer_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
               "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    buffer_
        += "<defs>"
           "<path id=\"hpr\" d=\"M0 0l-9-4v8z\"/><path id=\"hpl\" d=\"M0 0l9-4v8z\"/>"
           "<path id=\"hor\" d=\"M-9-4L0 0l-9 4\" fill=\"none\"/>"
           "<path id=\"hol\" d=\"M9-4L0 0l9 4\" fill=\"none\"/>"
           "<path id=\"hhr\" d=\"M-9-4L0 0\" fill=\"none\"/><path id=\"hhl\" d=\"M9-4L0 0\" fill=\"none\"/>"
           "</defs>\n";
    styles(page);
    buffer_ += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
    for (const RenderElement& e : page.elements) {
        element(e);
        flushIfFull();
    }
    buffer_ += "</svg>\n";
    flush();
    return ok_;
}

void Writer::styles(const RenderPage& page)
{
    // Every style of the page once, by id (the address breaks ties between
    // styles of equal ids, which only a built-in fallback can have).
    QMap<std::pair<int, int>, const Style*> byId;
    QMap<const Style*, int> order;
    for (const RenderElement& e : page.elements)
        if (e.style && !order.contains(e.style)) {
            order.insert(e.style, order.size());
            byId.insert({ e.style->id(), order.size() }, e.style);
        }
    buffer_ += "<style>\n"
               ".return path{stroke-dasharray:6 3}\n";
    int previousId = 0, repeat = 0;
    bool first = true;
    for (const Style* style : byId) {
        repeat = (!first && style->id() == previousId) ? repeat + 1 : 0;
        previousId = style->id();
        first = false;
        QByteArray name = 's' + QByteArray::number(style->id()).replace('-', 'm');
        if (repeat)
            name += '_' + QByteArray::number(repeat);
        classes_.insert(style, name);
        const QByteArray line = colour(style->lineColor());
        const std::vector<double> dashes = renderDashPattern(style->lineStyle());
        buffer_ += '.' + name + " path{stroke:" + line + ";fill:none";
        for (size_t i = 0; i < dashes.size(); ++i)
            buffer_ += (i ? " " : ";stroke-dasharray:") + number(dashes[i]);
        buffer_ += "}\n." + name + " rect{fill:" + colour(style->backColor()) + ";stroke:" + line + "}\n";
        buffer_ += '.' + name + " use{fill:" + line + ";stroke:" + line + "}\n";
        buffer_ += '.' + name + " text{fill:" + colour(style->textColor()) + ";stroke:none;font-family:'"
            + renderFontFamily(*style).toUtf8()
            + "';font-size:" + QByteArray::number(std::max(1, style->fontSize())) + "px";
        if (style->isBold())
            buffer_ += ";font-weight:bold";
        if (style->isItalic())
            buffer_ += ";font-style:italic";
        if (style->isUnderline())
            buffer_ += ";text-decoration:underline";
        buffer_ += "}\n";
    }
    buffer_ += ".deletion path{stroke-width:2;stroke-dasharray:none}\n"
               ".synchronisation path{stroke-width:3}\n"
               ".thread-band rect{stroke:none}\n"
               "</style>\n";
}

void Writer::element(const RenderElement& e)
{
    buffer_ += "<g class=\"";
    buffer_ += renderKindName(e.kind);
    buffer_ += ' ' + classes_.value(e.style);
    if (e.flags & RenderElement::CONTINUED_ABOVE)
        buffer_ += " continued-above";
    if (e.flags & RenderElement::CONTINUED_BELOW)
        buffer_ += " continued-below";
    if (e.flags & RenderElement::ACTIVE)
        buffer_ += " active";
    if (e.flags & RenderElement::OTHERS)
        buffer_ += " others";
    buffer_ += "\">";
    if (!e.title.isEmpty())
        buffer_ += "<title>" + escaped(e.title) + "</title>";
    shapes(e);
    text(e);
    buffer_ += "</g>\n";
}

void Writer::shapes(const RenderElement& e)
{
    const QByteArray x = number(e.x), y = number(e.y), x2 = number(e.x2), y2 = number(e.y2);
    auto rect = [&](const QByteArray& extra = QByteArray()) {
        buffer_ += "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"" + number(e.x2 - e.x) + "\" height=\""
            + number(e.y2 - e.y) + '"' + extra + "/>";
    };
    switch (e.kind) {
    case RenderKind::Lifeline:
        buffer_ += "<path d=\"M" + x + ' ' + y + 'V' + y2 + "\"/>";
        return;
    case RenderKind::MessageArrow:
    case RenderKind::ReturnArrow:
    case RenderKind::Creation:
        buffer_ += "<path d=\"M" + x + ' ' + y + 'H' + x2 + "\"/>";
        arrowHead(e, e.x2, e.y2, e.x2 >= e.x);
        return;
    case RenderKind::SelfCall:
        buffer_ += "<path d=\"M" + x + ' ' + y + 'H' + x2 + 'V' + y2 + 'H' + x + "\"/>";
        arrowHead(e, e.x, e.y2, false);
        return;
    case RenderKind::SynchronisationBar:
        buffer_ += "<path d=\"M" + x + ' ' + y + 'H' + x2 + "\"/>";
        return;
    case RenderKind::DeletionMark:
        buffer_ += "<path d=\"M" + x + ' ' + y + 'L' + x2 + ' ' + y2 + 'M' + x + ' ' + y2 + 'L' + x2 + ' ' + y
            + "\"/>";
        return;
    case RenderKind::ThreadBand:
        // Inline, since the colour is the thread's: Qt's SVG renderer takes
        // the opacity only from the same declaration as the colour.
        rect(" style=\"fill:" + colour(e.colour)
            + ";fill-opacity:" + (e.flags & RenderElement::ACTIVE ? "0.8" : "0.3") + '"');
        return;
    case RenderKind::GlyphMark: {
        // Unexpected call: a triangle; failed verification point: a cross in
        // a box; unexpected data: a diamond; anything else: a box.
        const QByteArray cx = number((e.x + e.x2) / 2), cy = number((e.y + e.y2) / 2);
        switch (e.glyph_type) {
        case 1:
            buffer_ += "<path style=\"fill:#d62728\" d=\"M" + cx + ' ' + y + 'L' + x2 + ' ' + y2 + 'H' + x
                + "z\"/>";
            return;
        case 2:
            rect();
            buffer_ += "<path d=\"M" + x + ' ' + y + 'L' + x2 + ' ' + y2 + 'M' + x + ' ' + y2 + 'L' + x2 + ' '
                + y + "\"/>";
            return;
        case 3:
            buffer_ += "<path style=\"fill:#ff7f0e\" d=\"M" + cx + ' ' + y + 'L' + x2 + ' ' + cy + 'L' + cx
                + ' ' + y2 + 'L' + x + ' ' + cy + "z\"/>";
            return;
        default:
            rect();
            return;
        }
    }
    case RenderKind::TriggerMark: {
        const QByteArray cx = number((e.x + e.x2) / 2), cy = number((e.y + e.y2) / 2);
        buffer_ += "<path d=\"M" + cx + ' ' + y + 'L' + x2 + ' ' + cy + 'L' + cx + ' ' + y2 + 'L' + x + ' '
            + cy + "z\"/>";
        return;
    }
    case RenderKind::TimeLabel:
        return;
    case RenderKind::LoopFrame: {
        // The edges where the frame is cut stay open.
        const bool above = e.flags & RenderElement::CONTINUED_ABOVE,
                   below = e.flags & RenderElement::CONTINUED_BELOW;
        const QByteArray top = above ? 'M' + x2 + ' ' + y : 'H' + x2;
        const QByteArray bottom = below ? 'M' + x + ' ' + y2 : 'H' + x;
        buffer_ += "<path d=\"M" + x + ' ' + y + top + 'V' + y2 + bottom + 'V' + y + "\"/>";
        return;
    }
    case RenderKind::LifelineHead:
    case RenderKind::ActivationBar:
    case RenderKind::ActionBox:
    case RenderKind::Note:
        rect();
        return;
    }
}

void Writer::arrowHead(const RenderElement& e, double x, double y, bool right)
{
    buffer_ += "<use xlink:href=\"#";
    buffer_ += headId(e.style->arrowStyle(), right);
    buffer_ += "\" x=\"" + number(x) + "\" y=\"" + number(y) + "\"/>";
}

void Writer::text(const RenderElement& e)
{
    if (e.text.isEmpty())
        return;
    buffer_ += "<text x=\"" + number(e.text_x) + "\" y=\"" + number(e.text_y) + "\">" + escaped(e.text)
        + "</text>";
}

} // namespace

bool SvgWriter::writePage(const RenderPage& page, QIODevice& out) { return Writer(out).write(page); }
