// The SVG writer: style sheet, shared paths of lines and heads, and one group per titled element.
#include "svgwriter.h"

#include "bytebuffer.h"
#include "renderstyle.h"
#include "style.h"
#include "svgpath.h"

#include <QIODevice>
#include <QMap>
#include <QSet>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace {

// Writes `value` from `to` as a drawing's numbers are written; returns its end.
char* writeNumber(char* to, double value) { return writeSvgTenths(to, svgTenths(value)); }

// `value` rounded to a whole number, half away from zero as std::round does,
// without its library call.
long long wholePixels(double value)
{
    const long long whole = static_cast<long long>(value);
    const double fraction = value - double(whole);
    return whole + (fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0);
}

// Writes the whole number `value` from `to`, as a drawing's numbers of no
// tenth are written; returns its end.
char* writeWhole(char* to, long long value)
{
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (value < 0) {
        *to++ = '-';
        magnitude = 0ull - magnitude;
    }
    return writeDecimalDigits(to, magnitude, decimalDigitCount(magnitude));
}

QByteArray number(double value)
{
    char text[SVG_NUMBER_SIZE];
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

// The lead byte in UTF-8 of U+FFFE and U+FFFF, characters XML cannot carry.
const char NONCHARACTER_LEAD = '\xef';

// Whether a byte of UTF-8 text may be written otherwise in XML (the markup's
// characters, the control characters, and the lead byte of U+FFFE and
// U+FFFF), by a table: most bytes pass.
struct EscapeTable {
    constexpr EscapeTable()
    {
        for (int b = 0; b < 0x20; ++b)
            escaped[b] = true;
        escaped[int('&')] = escaped[int('<')] = escaped[int('>')] = true;
        escaped[static_cast<unsigned char>(NONCHARACTER_LEAD)] = true;
    }
    bool escaped[256] = {};
};
constexpr EscapeTable ESCAPES;

bool needsEscape(char c) { return ESCAPES.escaped[static_cast<unsigned char>(c)]; }

// Whether any of the eight bytes from `bytes` may need escaping, without a
// look-up per byte: a byte below 0x20, or one equal to '&', '<', '>' or
// the noncharacters' lead byte.
bool anyEscaped(const char* bytes)
{
    const unsigned long long ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    unsigned long long word;
    std::memcpy(&word, bytes, sizeof word);
    // (v - n * ones) & ~v & highs is non-zero exactly when a byte of v is below n (n <= 0x80).
    const auto below = [&](unsigned long long v, unsigned n) { return (v - n * ones) & ~v & highs; };
    return below(word, 0x20) | below(word ^ ('&' * ones), 1) | below(word ^ ('<' * ones), 1)
        | below(word ^ ('>' * ones), 1)
        | below(word ^ (static_cast<unsigned char>(NONCHARACTER_LEAD) * ones), 1);
}

#if defined(__SSE2__)
// Whether any of the sixteen bytes from `bytes` may need escaping, as
// `anyEscaped` tells of eight, in a few vector instructions.
bool anyEscapedIn16(const char* bytes)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    // A byte below 0x20 is its own minimum with 0x1f.
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v);
    const __m128i markup = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('&')), _mm_cmpeq_epi8(v, _mm_set1_epi8('<'))),
        _mm_or_si128(
            _mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8(NONCHARACTER_LEAD))));
    return _mm_movemask_epi8(_mm_or_si128(control, markup)) != 0;
}

// Writes the eight UTF-16 units from `units` as eight bytes from `to` when
// they are all ASCII that XML carries as it is; false, writing nothing, otherwise.
bool copyPlainEight(char* to, const QChar* units)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    // Packed with saturation of signed units, a unit beyond ASCII becomes a
    // byte with its high bit set (0x80 to 0xff; 0xff from 0x100) or, from
    // 0x8000, 0: a control character. Either way the eight are not taken.
    const __m128i bytes = _mm_packus_epi16(v, v);
    char eight[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(eight), bytes);
    if (_mm_movemask_epi8(bytes) != 0 || anyEscapedIn16(eight))
        return false;
    std::memcpy(to, eight, 8);
    return true;
}
#endif

// The kinds drawn as lines (boxes only for the bars): their shapes are
// subpaths of one path per group, the arrow heads of another.
bool isOutline(RenderKind kind)
{
    switch (kind) {
    case RenderKind::Lifeline:
    case RenderKind::ActivationBar:
    case RenderKind::MessageArrow:
    case RenderKind::ReturnArrow:
    case RenderKind::SelfCall:
    case RenderKind::Creation:
    case RenderKind::SynchronisationBar:
    case RenderKind::DeletionMark:
    case RenderKind::LoopFrame:
    case RenderKind::TriggerMark:
        return true;
    default:
        return false;
    }
}

bool hasArrowHead(RenderKind kind)
{
    return kind == RenderKind::MessageArrow || kind == RenderKind::ReturnArrow || kind == RenderKind::SelfCall
        || kind == RenderKind::Creation;
}

// Whether an arrow's head is drawn by its line's path: an open or half
// head on a solid line (a return's is always dashed). Another head is a
// subpath of the group's head path, solid and filled as its style asks.
bool headOnLine(const RenderElement& e)
{
    return hasArrowHead(e.kind) && e.kind != RenderKind::ReturnArrow
        && (e.style->arrowStyle() == Style::OPEN_ARROW || e.style->arrowStyle() == Style::HALF_ARROW)
        && renderDashPattern(e.style->lineStyle()).empty();
}

// Adds the line shape of an element of an outline kind to `path`.
void outline(const RenderElement& e, SvgPath& path)
{
    const double x = e.x, y = e.y, x2 = e.x2, y2 = e.y2, cx = (x + x2) / 2, cy = (y + y2) / 2;
    if (e.kind == RenderKind::TriggerMark) {
        path.moveTo(cx, y);
        path.lineTo(x2, cy);
        path.lineTo(cx, y2);
        path.lineTo(x, cy);
        path.close();
        return;
    }
    path.moveTo(x, y);
    switch (e.kind) {
    case RenderKind::Lifeline:
        path.verticalTo(y2);
        return;
    case RenderKind::SelfCall:
        path.horizontalTo(x2);
        path.verticalTo(y2);
        path.horizontalTo(x);
        return;
    case RenderKind::DeletionMark:
        path.lineTo(x2, y2);
        path.moveTo(x, y2);
        path.lineTo(x2, y);
        return;
    case RenderKind::LoopFrame:
        // The edges where the frame is cut stay open; the others are one
        // subpath, so that the dashes run on round the corners.
        if (e.flags & RenderElement::CONTINUED_ABOVE)
            path.moveTo(x2, y);
        else
            path.horizontalTo(x2);
        path.verticalTo(y2);
        if (e.flags & RenderElement::CONTINUED_BELOW)
            path.moveTo(x, y2);
        else
            path.horizontalTo(x);
        path.verticalTo(y);
        return;
    case RenderKind::ActivationBar:
        path.horizontalTo(x2);
        path.verticalTo(y2);
        path.horizontalTo(x);
        path.close();
        return;
    default: // arrows and synchronisation bars
        path.horizontalTo(x2);
        return;
    }
}

// Adds the arrow head of an arrow kind to `heads`, its tip at the line's end
// (a self-call's comes back to its lifeline, pointing left); false for the other kinds.
bool arrowHead(const RenderElement& e, SvgPath& heads)
{
    double x = e.x2, y = e.y2;
    bool right = e.x2 >= e.x;
    if (!hasArrowHead(e.kind))
        return false;
    if (e.kind == RenderKind::SelfCall) {
        x = e.x;
        right = false;
    }
    const double back = right ? x - 9 : x + 9;
    switch (e.style->arrowStyle()) {
    case Style::OPEN_ARROW:
        heads.moveTo(back, y - 4);
        heads.lineTo(x, y);
        heads.lineTo(back, y + 4);
        break;
    case Style::HALF_ARROW:
        heads.moveTo(back, y - 4);
        heads.lineTo(x, y);
        break;
    default:
        heads.moveTo(x, y);
        heads.lineTo(back, y - 4);
        heads.verticalTo(y + 4);
        heads.close();
        break;
    }
    return true;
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
    out.commit(writeNumber(out.room(SVG_NUMBER_SIZE), number.value));
    return out;
}

// The document is written in pieces of a mebibyte: most pages' whole
// documents are smaller and go in one write, which costs the kernel less
// than several smaller ones. Its room is first made for a usual page.
const size_t FLUSH_SIZE = 1 << 20;
const size_t FIRST_ROOM = 256 << 10;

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
    /// Writes one group: the elements `order_[from, to)`, all of one kind and classes.
    void writeGroup(const std::vector<RenderElement>& elements, size_t from, size_t to);
    /// Writes the paths of a group's outlines and arrow heads that carry no title.
    void sharedPaths(const std::vector<RenderElement>& elements, size_t from, size_t to);
    void path(const SvgPath& path, const char* classes);
    /// Writes what an element draws apart from the group's paths.
    void element(const RenderElement& element);
    void shapes(const RenderElement& element);
    void title(const RenderElement& element);
    void text(const RenderElement& element);
    void escape(QStringView text);
    void escape(std::string_view text);
    /// Writes the character of UTF-8 text at `at` as XML carries it; returns where the next begins.
    const char* escapeAt(const char* at, const char* end);
    void openGroup(const RenderElement& element);
    void closeGroup();
    /// The classes of an element's group.
    const QByteArray& classesOf(const RenderElement& e);
    void raw(const QByteArray& bytes) { buffer_.append(bytes.constData(), size_t(bytes.size())); }
    void flushIfFull()
    {
        if (buffer_.size() >= FLUSH_SIZE)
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
    ByteBuffer buffer_ { FIRST_ROOM };
    bool ok_ = true;
    QMap<const Style*, QByteArray> classes_;
    std::map<std::pair<const Style*, int>, QByteArray> group_names_;
    bool group_open_ = false;
    double text_left_ = 0; ///< the open group's horizontal offset of its texts
    /// A layer's groups in the order of their first elements: what their
    /// classes are made of, and while they are filled their sizes, then the
    /// next place of each in `order_`.
    struct Group {
        const Style* style;
        RenderKind kind;
        int flags;
        size_t next;
    };
    std::vector<Group> groups_;
    std::vector<size_t> element_groups_; ///< the group of each of a layer's elements
    std::vector<size_t> order_; ///< a layer's elements as they are written
    SvgPath outlines_, heads_, own_; ///< a group's shared paths, and an element's own
};

bool Writer::write(const RenderPage& page)
{
    page_ = &page;
    const QByteArray w = number(page.width), h = number(page.height);
    raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
        + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h + "\">\n");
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
    QSet<const Style*> filledHeads; // the styles of arrows whose heads are filled
    const Style* previous = nullptr;
    for (const RenderElement& e : page.elements) {
        if (e.style && hasArrowHead(e.kind) && e.style->arrowStyle() != Style::OPEN_ARROW
            && e.style->arrowStyle() != Style::HALF_ARROW)
            filledHeads.insert(e.style);
        if (!e.style || e.style == previous)
            continue;
        previous = e.style;
        if (std::find(seen.begin(), seen.end(), e.style) == seen.end()) {
            seen.push_back(e.style);
            byId.insert({ e.style->id(), int(seen.size()) }, e.style);
        }
    }
    // What most styles share is said once, for every path and text; a style
    // says only its own colours and where its font differs.
    const QString defaultFamily = "DejaVu Sans";
    const int defaultSize = 12;
    buffer_ += "<style>\n"
               "path{fill:none}\n"
               "text{font-family:'DejaVu Sans';font-size:12px}\n"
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
        if (filledHeads.contains(style)) {
            rule(" .h{fill:");
            appendColour(buffer_, style->lineColor());
            buffer_ += "}\n";
        }
        rule(" text{fill:");
        appendColour(buffer_, style->textColor());
        const QString family = renderFontFamily(*style);
        if (family != defaultFamily) {
            buffer_ += ";font-family:'";
            raw(family.toUtf8());
            buffer_ += '\'';
        }
        const int size = std::max(1, style->fontSize());
        if (size != defaultSize)
            buffer_ << ";font-size:" << Number { double(size) } << "px";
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
               "g path.h{stroke-dasharray:none}\n"
               "</style>\n";
}

void Writer::layer(const std::vector<RenderElement>& elements, size_t begin, size_t end)
{
    // One group per kind and classes, in the order the kinds are listed,
    // then in the order of their first elements: nothing of one row layer
    // overlaps another row's, so only marks drawn on arrows must come later,
    // which the kinds' order keeps. A group's classes follow from its kind,
    // style and flags. A layer has few groups: its elements are dealt into
    // them in the layer's order, and the groups then taken kind by kind;
    // neighbours mostly share their group, searched once for them.
    groups_.clear();
    element_groups_.clear();
    size_t group = 0;
    for (size_t i = begin; i < end; ++i) {
        const RenderElement& e = elements[i];
        if (i == begin || e.style != elements[i - 1].style || e.kind != elements[i - 1].kind
            || e.flags != elements[i - 1].flags) {
            group = 0;
            while (group < groups_.size()
                && (groups_[group].style != e.style || groups_[group].kind != e.kind
                    || groups_[group].flags != e.flags))
                ++group;
            if (group == groups_.size())
                groups_.push_back({ e.style, e.kind, e.flags, 0 });
        }
        ++groups_[group].next;
        element_groups_.push_back(group);
    }
    // Each group's first place in the order.
    size_t place = 0;
    for (int kind = 0; kind < RENDER_KIND_COUNT; ++kind)
        for (Group& g : groups_)
            if (g.kind == RenderKind(kind))
                place += std::exchange(g.next, place);
    order_.resize(end - begin);
    for (size_t i = begin; i < end; ++i)
        order_[groups_[element_groups_[i - begin]].next++] = i;

    for (size_t from = 0, to; from < order_.size(); from = to) {
        const size_t g = element_groups_[order_[from] - begin];
        to = from + 1;
        while (to < order_.size() && element_groups_[order_[to] - begin] == g)
            ++to;
        writeGroup(elements, from, to);
    }
}

void Writer::writeGroup(const std::vector<RenderElement>& elements, size_t from, size_t to)
{
    openGroup(elements[order_[from]]);
    sharedPaths(elements, from, to);
    for (size_t n = from; n < to; ++n) {
        element(elements[order_[n]]);
        flushIfFull();
    }
    closeGroup();
}

void Writer::sharedPaths(const std::vector<RenderElement>& elements, size_t from, size_t to)
{
    const RenderElement& first = elements[order_[from]];
    if (!isOutline(first.kind))
        return;
    // The bars of one level at a time, the outer first: a nested bar covers
    // the border of the bar it is nested in, as when each is drawn alone.
    int deepest = 0;
    if (first.kind == RenderKind::ActivationBar)
        for (size_t n = from; n < to; ++n)
            deepest = std::max(deepest, elements[order_[n]].level);
    heads_.clear();
    for (int level = 0; level <= deepest; ++level) {
        outlines_.clear();
        for (size_t n = from; n < to; ++n) {
            const RenderElement& e = elements[order_[n]];
            if (e.level != level && first.kind == RenderKind::ActivationBar)
                continue;
            // A titled element without a text carries its title on its own
            // path, with its head when the line can draw it.
            const bool own = e.title_size != 0 && e.text_size == 0;
            if (!own)
                outline(e, outlines_);
            if (!headOnLine(e))
                arrowHead(e, heads_);
            else if (!own)
                arrowHead(e, outlines_);
        }
        path(outlines_, nullptr);
    }
    path(heads_, "h");
}

void Writer::path(const SvgPath& path, const char* classes)
{
    if (path.isEmpty())
        return;
    buffer_ += "<path ";
    if (classes) {
        buffer_ += "class=\"";
        buffer_.append(classes, std::strlen(classes));
        buffer_ += "\" ";
    }
    buffer_ += "d=\"";
    buffer_.append(path.data().data(), path.data().size());
    buffer_ += "\"/>\n";
    flushIfFull();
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
    const bool titled = e.title_size != 0;
    if (isOutline(e.kind)) {
        // Its shape is in the group's path, unless its title needs it.
        if (e.text_size == 0) {
            if (titled) {
                own_.clear();
                outline(e, own_);
                if (headOnLine(e))
                    arrowHead(e, own_);
                buffer_ += "<path d=\"";
                buffer_.append(own_.data().data(), own_.data().size());
                buffer_ += "\">";
                title(e);
                buffer_ += "</path>\n";
            }
            return;
        }
        if (!titled) {
            text(e);
            buffer_ += '\n';
            return;
        }
    }
    // An element of an object is a group of its own with the object's
    // title (not the text's child: Qt's renderer would draw it as text).
    if (titled) {
        buffer_ += "<g>";
        title(e);
    }
    shapes(e);
    text(e);
    if (titled)
        buffer_ += "</g>\n";
    else
        buffer_ += '\n';
}

void Writer::title(const RenderElement& e)
{
    buffer_ += "<title>";
    escape(page_->title(e));
    buffer_ += "</title>";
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
    case RenderKind::LifelineHead:
    case RenderKind::ActionBox:
    case RenderKind::Note:
        rect();
        return;
    default: // the outlines, drawn in the group's paths, and time labels
        return;
    }
}

void Writer::text(const RenderElement& e)
{
    if (e.text_size == 0)
        return;
    // Texts start at whole pixels: a fraction would place no glyph visibly
    // elsewhere and costs every label its digits.
    const long long x = wholePixels(e.text_x - text_left_);
    if (x != 0) {
        buffer_ += "<text x=\"";
        buffer_.commit(writeWhole(buffer_.room(SVG_NUMBER_SIZE), x));
        buffer_ += "\" y=\"";
    } else {
        buffer_ += "<text y=\"";
    }
    buffer_.commit(writeWhole(buffer_.room(SVG_NUMBER_SIZE), wholePixels(e.text_y)));
    buffer_ += "\">";
    escape(page_->text(e));
    buffer_ += "</text>";
}

void Writer::escape(QStringView text)
{
    // Names are mostly plain ASCII: those go straight in, without a UTF-8
    // copy, in one pass (eight units at a time where the processor has SSE2
    // vectors) that stops at the first character needing more.
    char* out = buffer_.room(size_t(text.size()));
    const QChar* c = text.data();
    const QChar* const end = c + text.size();
#if defined(__SSE2__)
    for (; end - c >= 8 && copyPlainEight(out, c); c += 8)
        out += 8;
#endif
    for (; c != end; ++c) {
        const ushort u = c->unicode();
        if (u >= 0x80 || needsEscape(char(u)))
            break;
        *out++ = char(u);
    }
    buffer_.commit(out);
    if (c == end)
        return;
    const QByteArray rest = QStringView(c, end).toUtf8();
    escape(std::string_view(rest.constData(), size_t(rest.size())));
}

void Writer::escape(std::string_view text)
{
    // UTF-8 already: copied up to each byte that needs more, found sixteen
    // bytes at a time where the processor has vectors of them, else eight.
    const char* c = text.data();
    const char* const end = c + text.size();
    while (c != end) {
        const char* plain = c;
#if defined(__SSE2__)
        while (end - plain >= 16 && !anyEscapedIn16(plain))
            plain += 16;
#endif
        while (end - plain >= 8 && !anyEscaped(plain))
            plain += 8;
        while (plain != end && !needsEscape(*plain))
            ++plain;
        buffer_.append(c, size_t(plain - c));
        if (plain == end)
            return;
        c = escapeAt(plain, end);
    }
}

const char* Writer::escapeAt(const char* at, const char* end)
{
    const char c = *at;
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
    case NONCHARACTER_LEAD:
        // XML cannot carry U+FFFE and U+FFFF either: a document holding one
        // is not read at all. They become the replacement character U+FFFD;
        // the other characters of this lead byte pass.
        if (end - at >= 3 && at[1] == '\xbf' && (at[2] == '\xbe' || at[2] == '\xbf')) {
            buffer_ += "\xef\xbf\xbd";
            return at + 3;
        }
        buffer_ += c;
        break;
    default:
        // XML cannot carry the other control characters at all.
        buffer_ += (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ? ' ' : c;
    }
    return at + 1;
}

} // namespace

bool SvgWriter::writePage(const RenderPage& page, QIODevice& out) { return Writer(out).write(page); }
