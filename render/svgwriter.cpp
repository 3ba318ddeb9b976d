// The SVG writer: style sheet, arrow-head definitions and one group per element.
#include "svgwriter.h"

#include "bytebuffer.h"
#include "renderstyle.h"
#include "style.h"

#include <QIODevice>
#include <QMap>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// The most a number takes: a sign, twenty digits, a point and a decimal.
const size_t NUMBER_SIZE = 24;

// Writes `value` from `to` with one decimal at most, rounded once, a trailing
// zero dropped, so the text is the same on every machine; returns its end.
char* writeNumber(char* to, double value)
{
    // Rounded half away from zero as llround does, without its library call:
    // the fraction of a drawing's coordinate in tenths is exact.
    const double scaled = value * 10;
    long long tenths = static_cast<long long>(scaled);
    const double fraction = scaled - double(tenths);
    tenths += fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0;
    unsigned long long magnitude = static_cast<unsigned long long>(tenths);
    if (tenths < 0) {
        *to++ = '-';
        magnitude = 0ull - magnitude;
    }
    char* end = std::to_chars(to, to + NUMBER_SIZE - 3, magnitude / 10).ptr;
    if (const int tenth = int(magnitude % 10)) {
        *end++ = '.';
        *end++ = char('0' + tenth);
    }
    return end;
}

QByteArray number(double value)
{
    char text[NUMBER_SIZE];
    return QByteArray(text, int(writeNumber(text, value) - text));
}

// Appends a colour as "#rrggbb".
void appendColour(ByteBuffer& out, const RGBValue& c)
{
    static const char hex[] = "0123456789abcdef";
    char* to = out.room(7);
    *to++ = '#';
    for (const int value : { c.red & 255, c.green & 255, c.blue & 255 }) {
        *to++ = hex[value >> 4];
        *to++ = hex[value & 15];
    }
    out.commit(to);
}

// Whether a byte of UTF-8 text is written otherwise in XML (the markup's
// characters and the control characters), by a table: most bytes pass.
struct EscapeTable {
    constexpr EscapeTable()
    {
        for (int b = 0; b < 0x20; ++b)
            escaped[b] = true;
        escaped[int('&')] = escaped[int('<')] = escaped[int('>')] = true;
    }
    bool escaped[256] = {};
};
constexpr EscapeTable ESCAPES;

bool needsEscape(char c) { return ESCAPES.escaped[static_cast<unsigned char>(c)]; }

// The arrow head ids, one letter each, for every arrow of a page refers to
// one: one shape per Style::Arrow, pointing left or right.
char headId(Style::Arrow arrow, bool right)
{
    static const char ids[3][2] = { { 'a', 'b' }, { 'c', 'd' }, { 'e', 'f' } };
    const int shape = arrow == Style::OPEN_ARROW ? 1 : arrow == Style::HALF_ARROW ? 2 : 0;
    return ids[shape][right ? 1 : 0];
}

// Elements are drawn in layers (bands, frames, lifelines, bars, rows, heads,
// times), as the layout lists them.
int layerOf(RenderKind kind)
{
    switch (kind) {
    case RenderKind::ThreadBand:
        return 0;
    case RenderKind::LoopFrame:
        return 1;
    case RenderKind::Lifeline:
        return 2;
    case RenderKind::ActivationBar:
        return 3;
    case RenderKind::LifelineHead:
        return 5;
    case RenderKind::TimeLabel:
        return 6;
    default:
        return 4;
    }
}

// A number written as a drawing's coordinates are (`writeNumber`).
struct Number {
    double value;
};

ByteBuffer& operator<<(ByteBuffer& out, Number number)
{
    out.commit(writeNumber(out.room(NUMBER_SIZE), number.value));
    return out;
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
    /// Writes the elements [begin, end) of one layer, grouped by their classes.
    void layer(const std::vector<RenderElement>& elements, size_t begin, size_t end);
    void element(const RenderElement& element);
    void shapes(const RenderElement& element);
    void text(const RenderElement& element);
    void escape(QStringView text);
    void escape(std::string_view text);
    void escapeByte(char c);
    void openGroup(const RenderElement& element);
    void closeGroup();
    /// The classes of an element's group.
    const QByteArray& classesOf(const RenderElement& e);
    void arrowHead(const RenderElement& element, double x, double y, bool right);
    void raw(const QByteArray& bytes) { buffer_.append(bytes.constData(), size_t(bytes.size())); }
    void flushIfFull()
    {
        if (buffer_.size() >= 65536)
            flush();
    }
    void flush()
    {
        ok_ = ok_ && out_.write(buffer_.data(), qint64(buffer_.size())) == qint64(buffer_.size());
        buffer_.clear();
    }

    QIODevice& out_;
    const RenderPage* page_ = nullptr; ///< the page being written
    /// The document's bytes not yet written.
    ByteBuffer buffer_ { 73728 };
    bool ok_ = true;
    QMap<const Style*, QByteArray> classes_;
    std::map<std::pair<const Style*, int>, QByteArray> group_names_;
    bool group_open_ = false;
    double text_left_ = 0; ///< the open group's horizontal offset of its texts
    /// A layer's groups: their kind and first appearance, and while they
    /// are filled their sizes, then the next place of each in `order_`.
    struct Group {
        unsigned long long key;
        size_t next;
    };
    std::vector<Group> groups_;
    std::vector<size_t> element_groups_; ///< the group of each of a layer's elements
    std::vector<size_t> order_; ///< a layer's elements as they are written
    std::map<const QByteArray*, int> first_seen_; ///< a layer's classes, by first appearance
};

bool Writer::write(const RenderPage& page)
{
    page_ = &page;
    const QByteArray w = number(page.width), h = number(page.height);
    raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
        + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n");
    buffer_ += "<defs>"
               "<path id=\"b\" d=\"M0 0l-9-4v8z\"/><path id=\"a\" d=\"M0 0l9-4v8z\"/>"
               "<path id=\"d\" d=\"M-9-4L0 0l-9 4\" fill=\"none\"/>"
               "<path id=\"c\" d=\"M9-4L0 0l9 4\" fill=\"none\"/>"
               "<path id=\"f\" d=\"M-9-4L0 0\" fill=\"none\"/><path id=\"e\" d=\"M9-4L0 0\" fill=\"none\"/>"
               "</defs>\n";
    styles(page);
    raw("<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n");
    const std::vector<RenderElement>& elements = page.elements;
    for (size_t begin = 0, end; begin < elements.size(); begin = end) {
        end = begin + 1;
        while (end < elements.size() && layerOf(elements[end].kind) == layerOf(elements[begin].kind))
            ++end;
        layer(elements, begin, end);
    }
    buffer_ += "</svg>\n";
    flush();
    return ok_;
}

void Writer::styles(const RenderPage& page)
{
    // Every style of the page once, by id (the address breaks ties between
    // styles of equal ids, which only a built-in fallback can have).
    // A page has a few dozen styles and neighbours often share theirs: those
    // seen are searched only when the style changes, and in a short list.
    QMap<std::pair<int, int>, const Style*> byId;
    std::vector<const Style*> seen;
    const Style* previous = nullptr;
    for (const RenderElement& e : page.elements) {
        if (!e.style || e.style == previous)
            continue;
        previous = e.style;
        if (std::find(seen.begin(), seen.end(), e.style) == seen.end()) {
            seen.push_back(e.style);
            byId.insert({ e.style->id(), int(seen.size()) }, e.style);
        }
    }
    buffer_ += "<style>\n"
               ".return path{stroke-dasharray:6 3}\n";
    int previousId = 0, repeat = 0;
    bool first = true;
    // Written straight into the document: a page's sheet made of byte arrays
    // put together cost as much as a few hundred of its elements.
    for (const Style* style : byId) {
        repeat = (!first && style->id() == previousId) ? repeat + 1 : 0;
        previousId = style->id();
        first = false;
        QByteArray name = 's' + QByteArray::number(style->id()).replace('-', 'm');
        if (repeat)
            name += '_' + QByteArray::number(repeat);
        classes_.insert(style, name);
        auto rule = [&](const char* selector) {
            buffer_ += '.';
            raw(name);
            buffer_ += selector;
        };
        rule(" path{stroke:");
        appendColour(buffer_, style->lineColor());
        buffer_ += ";fill:none";
        const std::vector<double> dashes = renderDashPattern(style->lineStyle());
        for (size_t i = 0; i < dashes.size(); ++i)
            buffer_ << (i ? " " : ";stroke-dasharray:") << Number { dashes[i] };
        buffer_ += "}\n";
        rule(" rect,.activation-bar.");
        raw(name);
        buffer_ += " path{fill:";
        appendColour(buffer_, style->backColor());
        buffer_ += ";stroke:";
        appendColour(buffer_, style->lineColor());
        buffer_ += "}\n";
        rule(" use{fill:");
        appendColour(buffer_, style->lineColor());
        buffer_ += ";stroke:";
        appendColour(buffer_, style->lineColor());
        buffer_ += "}\n";
        rule(" text{fill:");
        appendColour(buffer_, style->textColor());
        buffer_ += ";stroke:none;font-family:'";
        raw(renderFontFamily(*style).toUtf8());
        buffer_ << "';font-size:" << Number { double(std::max(1, style->fontSize())) } << "px";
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

void Writer::layer(const std::vector<RenderElement>& elements, size_t begin, size_t end)
{
    // One group per kind and classes, in the order the kinds are listed,
    // then in the order of their first elements: nothing of one row layer
    // overlaps another row's, so only marks drawn on arrows must come later,
    // which the kinds' order keeps. A layer has few groups: its elements are
    // dealt into them in the layer's order, and the groups then taken by
    // their keys; neighbours mostly share their classes, looked up once for them.
    groups_.clear();
    element_groups_.clear();
    first_seen_.clear();
    size_t group = 0;
    for (size_t i = begin; i < end; ++i) {
        const RenderElement& e = elements[i];
        if (i == begin || e.style != elements[i - 1].style || e.kind != elements[i - 1].kind
            || e.flags != elements[i - 1].flags) {
            const int seen = first_seen_.emplace(&classesOf(e), int(first_seen_.size())).first->second;
            const unsigned long long key = (static_cast<unsigned long long>(e.kind) << 32) | unsigned(seen);
            group = 0;
            while (group < groups_.size() && groups_[group].key != key)
                ++group;
            if (group == groups_.size())
                groups_.push_back({ key, 0 });
        }
        ++groups_[group].next;
        element_groups_.push_back(group);
    }
    // Each group's first place in the order, by key.
    std::vector<size_t> byKey(groups_.size());
    for (size_t g = 0; g < byKey.size(); ++g)
        byKey[g] = g;
    std::sort(
        byKey.begin(), byKey.end(), [&](size_t a, size_t b) { return groups_[a].key < groups_[b].key; });
    size_t place = 0;
    for (size_t g : byKey)
        place += std::exchange(groups_[g].next, place);
    order_.resize(end - begin);
    for (size_t i = begin; i < end; ++i)
        order_[groups_[element_groups_[i - begin]].next++] = i;

    size_t openGroupIndex = groups_.size();
    for (size_t n = 0; n < order_.size(); ++n) {
        const RenderElement& e = elements[order_[n]];
        const size_t g = element_groups_[order_[n] - begin];
        if (g != openGroupIndex) {
            closeGroup();
            openGroup(e);
            openGroupIndex = g;
        }
        element(e);
        flushIfFull();
    }
    closeGroup();
}

void Writer::openGroup(const RenderElement& e)
{
    buffer_ += "<g class=\"";
    raw(classesOf(e));
    buffer_ += '"';
    // Time labels all start at the gutter's edge: the group moves them there.
    text_left_ = e.kind == RenderKind::TimeLabel ? e.text_x : 0;
    if (text_left_ != 0)
        buffer_ << " transform=\"translate(" << Number { text_left_ } << " 0)\"";
    buffer_ += ">\n";
    group_open_ = true;
}

void Writer::element(const RenderElement& e)
{
    // An element of an object is a group of its own with the object's title.
    const bool titled = e.title_size != 0;
    if (titled) {
        buffer_ += "<g><title>";
        escape(page_->title(e));
        buffer_ += "</title>";
    }
    shapes(e);
    text(e);
    if (titled)
        buffer_ += "</g>\n";
    else
        buffer_ += '\n';
}

const QByteArray& Writer::classesOf(const RenderElement& e)
{
    // A page has a few dozen combinations; made once each.
    QByteArray& classes = group_names_[{ e.style, int(e.kind) * 16 + e.flags }];
    if (!classes.isEmpty())
        return classes;
    classes = renderKindName(e.kind);
    classes += ' ' + classes_.value(e.style);
    if (e.flags & RenderElement::CONTINUED_ABOVE)
        classes += " continued-above";
    if (e.flags & RenderElement::CONTINUED_BELOW)
        classes += " continued-below";
    if (e.flags & RenderElement::ACTIVE)
        classes += " active";
    if (e.flags & RenderElement::OTHERS)
        classes += " others";
    return classes;
}

void Writer::closeGroup()
{
    if (!group_open_)
        return;
    buffer_ += "</g>\n";
    group_open_ = false;
}

void Writer::shapes(const RenderElement& e)
{
    const double x = e.x, y = e.y, x2 = e.x2, y2 = e.y2, cx = (x + x2) / 2, cy = (y + y2) / 2;
    auto rect = [&] {
        buffer_ << "<rect x=\"" << Number { x } << "\" y=\"" << Number { y } << "\" width=\""
                << Number { x2 - x } << "\" height=\"" << Number { y2 - y } << "\"/>";
    };
    switch (e.kind) {
    case RenderKind::Lifeline:
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'V' << Number { y2 } << "\"/>";
        return;
    case RenderKind::MessageArrow:
    case RenderKind::ReturnArrow:
    case RenderKind::Creation:
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'H' << Number { x2 } << "\"/>";
        arrowHead(e, x2, y2, x2 >= x);
        return;
    case RenderKind::SelfCall:
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'H' << Number { x2 } << 'V'
                << Number { y2 } << 'H' << Number { x } << "\"/>";
        arrowHead(e, x, y2, false);
        return;
    case RenderKind::SynchronisationBar:
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'H' << Number { x2 } << "\"/>";
        return;
    case RenderKind::DeletionMark:
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'L' << Number { x2 } << ' '
                << Number { y2 } << 'M' << Number { x } << ' ' << Number { y2 } << 'L' << Number { x2 } << ' '
                << Number { y } << "\"/>";
        return;
    case RenderKind::ThreadBand:
        // Inline, since the colour is the thread's: Qt's SVG renderer takes
        // the opacity only from the same declaration as the colour.
        buffer_ << "<rect x=\"" << Number { x } << "\" y=\"" << Number { y } << "\" width=\""
                << Number { x2 - x } << "\" height=\"" << Number { y2 - y } << "\" style=\"fill:";
        appendColour(buffer_, e.colour);
        buffer_ << ";fill-opacity:" << (e.flags & RenderElement::ACTIVE ? "0.5" : "0.2") << "\"/>";
        return;
    case RenderKind::GlyphMark:
        // Unexpected call: a triangle; failed verification point: a cross in
        // a box; unexpected data: a diamond; anything else: a box.
        switch (e.glyph_type) {
        case 1:
            buffer_ << "<path style=\"fill:#d62728\" d=\"M" << Number { cx } << ' ' << Number { y } << 'L'
                    << Number { x2 } << ' ' << Number { y2 } << 'H' << Number { x } << "z\"/>";
            return;
        case 2:
            rect();
            buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'L' << Number { x2 } << ' '
                    << Number { y2 } << 'M' << Number { x } << ' ' << Number { y2 } << 'L' << Number { x2 }
                    << ' ' << Number { y } << "\"/>";
            return;
        case 3:
            buffer_ << "<path style=\"fill:#ff7f0e\" d=\"M" << Number { cx } << ' ' << Number { y } << 'L'
                    << Number { x2 } << ' ' << Number { cy } << 'L' << Number { cx } << ' ' << Number { y2 }
                    << 'L' << Number { x } << ' ' << Number { cy } << "z\"/>";
            return;
        default:
            rect();
            return;
        }
    case RenderKind::TriggerMark:
        buffer_ << "<path d=\"M" << Number { cx } << ' ' << Number { y } << 'L' << Number { x2 } << ' '
                << Number { cy } << 'L' << Number { cx } << ' ' << Number { y2 } << 'L' << Number { x } << ' '
                << Number { cy } << "z\"/>";
        return;
    case RenderKind::TimeLabel:
        return;
    case RenderKind::LoopFrame:
        // The edges where the frame is cut stay open.
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y };
        if (e.flags & RenderElement::CONTINUED_ABOVE)
            buffer_ << 'M' << Number { x2 } << ' ' << Number { y };
        else
            buffer_ << 'H' << Number { x2 };
        buffer_ << 'V' << Number { y2 };
        if (e.flags & RenderElement::CONTINUED_BELOW)
            buffer_ << 'M' << Number { x } << ' ' << Number { y2 };
        else
            buffer_ << 'H' << Number { x };
        buffer_ << 'V' << Number { y } << "\"/>";
        return;
    case RenderKind::ActivationBar:
        // The narrowest box of all and the most frequent: a closed path, filled by the style sheet.
        buffer_ << "<path d=\"M" << Number { x } << ' ' << Number { y } << 'h' << Number { x2 - x } << 'v'
                << Number { y2 - y } << 'h' << Number { x - x2 } << "z\"/>";
        return;
    case RenderKind::LifelineHead:
    case RenderKind::ActionBox:
    case RenderKind::Note:
        rect();
        return;
    }
}

void Writer::arrowHead(const RenderElement& e, double x, double y, bool right)
{
    // The plain href: both SVG renderers that matter read it, and it needs no namespace.
    buffer_ += "<use href=\"#";
    buffer_ += headId(e.style->arrowStyle(), right);
    buffer_ << "\" x=\"" << Number { x } << "\" y=\"" << Number { y } << "\"/>";
}

void Writer::text(const RenderElement& e)
{
    if (e.text_size == 0)
        return;
    // Texts start at whole pixels: a fraction would place no glyph visibly
    // elsewhere and costs every label its digits.
    const double x = std::round(e.text_x - text_left_), y = std::round(e.text_y);
    if (x != 0)
        buffer_ << "<text x=\"" << Number { x } << "\" y=\"" << Number { y } << "\">";
    else
        buffer_ << "<text y=\"" << Number { y } << "\">";
    escape(page_->text(e));
    buffer_ += "</text>";
}

void Writer::escape(QStringView text)
{
    // Names are mostly plain ASCII: those go straight in, without a UTF-8
    // copy, in one pass that stops at the first character needing more.
    char* out = buffer_.room(size_t(text.size()));
    const QChar* c = text.data();
    const QChar* const end = c + text.size();
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        if (u >= 0x80 || needsEscape(char(u)))
            break;
        *out++ = char(u);
    }
    buffer_.commit(out);
    if (c == end)
        return;
    for (char byte : QStringView(c, end).toUtf8())
        escapeByte(byte);
}

void Writer::escape(std::string_view text)
{
    // UTF-8 already: copied up to each byte that needs more.
    const char* c = text.data();
    const char* const end = c + text.size();
    while (c != end) {
        const char* plain = c;
        while (plain != end && !needsEscape(*plain))
            ++plain;
        buffer_.append(c, size_t(plain - c));
        if (plain == end)
            return;
        escapeByte(*plain);
        c = plain + 1;
    }
}

void Writer::escapeByte(char c)
{
    switch (c) {
    case '&':
        buffer_ += "&amp;";
        break;
    case '<':
        buffer_ += "&lt;";
        break;
    case '>':
        buffer_ += "&gt;";
        break;
    default:
        // XML cannot carry the other control characters at all.
        buffer_ += (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ? ' ' : c;
    }
}

} // namespace

bool SvgWriter::writePage(const RenderPage& page, QIODevice& out) { return Writer(out).write(page); }
