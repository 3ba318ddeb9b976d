// Style: setters, enum names, resource form and text dump.
#include "style.h"

#include <cstring>
#include <ostream>
#include <vector>

namespace {

// Builds, edits, serialises and prints the drawing attributes of trace objects. The name tables
// translate between enum values and identifiers, and toResource and fromResource both go through
// them, so what one writes the other can read back. Font decorations are held as an OR of flags,
// while line and arrow styles are single values that double as indexes into their tables.
// Everything fromResource changes except name and id passes through the virtual setters, so a
// derived class can follow it.
const char* const FONT_NAMES[] = { "NORMAL", "BOLD", "ITALIC", "UNDERLINE" };
// Runs parallel to FONT_NAMES, because the flag values have a gap: "UNDERLINE" sits at index 3 but
// has value 4. NORMAL must stay first, since indexOf answers 0 for an unknown name.
const int FONT_VALUES[] = { Style::NORMAL, Style::BOLD, Style::ITALIC, Style::UNDERLINE };
// The order must follow the Line enum, because strLine indexes this table by value and toLine
// casts the index back: DASH_LINE is 2 and stands at index 2. ARROW_NAMES is tied to Arrow in the
// same way.
const char* const LINE_NAMES[]
    = { "SOLID_LINE", "DOT_LINE", "DASH_LINE", "DASH_DOT_LINE", "DASH_DOT_DOT_LINE" };
const char* const ARROW_NAMES[] = { "PLAIN_ARROW", "OPEN_ARROW", "HALF_ARROW" };

template <int N> const char* nameAt(const char* const (&names)[N], int value)
{
    // The range check covers integers cast to the enum; N comes from the array itself, so a longer
    // table needs no change here.
    return value >= 0 && value < N ? names[value] : nullptr;
}

// The index of `name` in `names`, or 0 (the enum's first value) when none matches.
template <int N> int indexOf(const char* const (&names)[N], const char* name, bool* ok)
{
    // A null name skips the loop and so counts as no match, and strcmp never sees it.
    for (int i = 0; name && i < N; ++i) {
        if (std::strcmp(names[i], name) == 0) {
            if (ok)
                *ok = true;
            return i;
        }
    }
    // Only this flag tells a miss from a real first entry: "NORMAL" gives 0 with true, "bold"
    // gives 0 with false.
    if (ok)
        *ok = false;
    return 0;
}

// Chains `nodes` by the host's link operation and returns the first.
QARes* chain(const std::vector<QARes*>& nodes)
{
    // Starting at 1 leaves an empty or one-node vector unlinked; three nodes a, b, c get a-b and
    // b-c.
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i - 1]->link(nodes[i]);
    return nodes.empty() ? nullptr : nodes.front();
}

} // namespace

Style::Style(const QString& name, int id)
    : name_(name)
    , id_(id)
    , text_color_(0, 0, 0)
    , back_color_(255, 255, 255)
    , line_color_(0, 0, 0)
    , font_style_(NORMAL)
    , line_style_(SOLID_LINE)
    , arrow_style_(PLAIN_ARROW)
    , font_size_(12)
{
}

Style::~Style() = default;

void Style::setTextColor(const RGBValue& color) { text_color_ = color; }

void Style::setBackColor(const RGBValue& color) { back_color_ = color; }

void Style::setLineColor(const RGBValue& color) { line_color_ = color; }

void Style::setFontStyle(Style::Font font) { font_style_ = font; }

void Style::setLineStyle(Style::Line line) { line_style_ = line; }

void Style::setArrowStyle(Style::Arrow arrow) { arrow_style_ = arrow; }

void Style::setFontSize(int size) { font_size_ = size; }

void Style::setFontName(const QString& name) { font_name_ = name; }

// Flags only accumulate here: BOLD (1) followed by UNDERLINE (4) gives 5. Clearing one takes a
// call to setFontStyle.
void Style::composeFontStyle(Style::Font font) { font_style_ |= font; }

const char* Style::strFont(Style::Font font)
{
    // The bound is the length of both font tables. A combination such as 3 (BOLD | ITALIC) equals
    // no entry and falls through to null.
    for (int i = 0; i < 4; ++i) {
        if (FONT_VALUES[i] == font)
            return FONT_NAMES[i];
    }
    return nullptr;
}

const char* Style::strLine(Style::Line line) { return nameAt(LINE_NAMES, line); }

const char* Style::strArrow(Style::Arrow arrow) { return nameAt(ARROW_NAMES, arrow); }

Style::Font Style::toFont(const char* name, bool* ok)
{
    // The index has to be mapped through FONT_VALUES; casting it directly would turn "UNDERLINE"
    // into 3, which means BOLD | ITALIC.
    return Style::Font(FONT_VALUES[indexOf(FONT_NAMES, name, ok)]);
}

Style::Line Style::toLine(const char* name, bool* ok) { return Style::Line(indexOf(LINE_NAMES, name, ok)); }

Style::Arrow Style::toArrow(const char* name, bool* ok)
{
    return Style::Arrow(indexOf(ARROW_NAMES, name, ok));
}

QAResGroup* Style::toResource(const char* tag) const
{
    std::vector<QARes*> flags;
    // Each flag is tested singly, so strFont finds a name for it; a font style of 5 yields BOLD,
    // UNDERLINE.
    for (Font flag : { BOLD, ITALIC, UNDERLINE }) {
        if (font_style_ & flag)
            flags.push_back(new QAResIdentifier(nullptr, strFont(flag)));
    }
    if (flags.empty())
        flags.push_back(new QAResIdentifier(nullptr, strFont(NORMAL)));
    QAResList* fontStyle = new QAResList("style", nullptr);
    fontStyle->setElements(chain(flags));

    // The tags "color" and "style" recur in the line group with another meaning, so a reader must
    // go by the enclosing group.
    QARes* text = new QAResGroup("text",
        chain({ new QAResRGB("color", text_color_), new QAResString("font", font_name_),
            new QAResInt("size", font_size_), fontStyle }));
    QARes* background = new QAResGroup("background", new QAResRGB("color", back_color_));
    QARes* line = new QAResGroup("line",
        chain({ new QAResRGB("color", line_color_), new QAResIdentifier("style", strLine(line_style_)),
            new QAResIdentifier("arrow", strArrow(arrow_style_)) }));
    return new QAResGroup(tag ? tag : "style",
        chain({ new QAResString("name", name_), new QAResInt("id", id_), text, background, line }));
}

// Entries are applied in the order they stand, so the later of two with the same tag wins, and
// attributes that are absent keep their current value.
void Style::fromResource(QARes* res, bool setName)
{
    QAResGroup* group = res ? res->toResGroup() : nullptr;
    if (!group)
        return;
    for (QARes* child = group->first(); child; child = child->next()) {
        if (child->isTag("name")) {
            if (setName && child->toResString())
                name_ = child->toResString()->value();
        } else if (child->isTag("id")) {
            // The id is replaced without consulting any configuration, so keeping ids unique is up
            // to the caller.
            if (child->toResInt())
                id_ = child->toResInt()->value();
        } else if (child->isTag("text")) {
            if (!child->toResGroup())
                continue;
            for (QARes* item = child->toResGroup()->first(); item; item = item->next()) {
                if (item->isTag("color") && item->toResRGB()) {
                    setTextColor(item->toResRGB()->value());
                } else if (item->isTag("font") && item->toResString()) {
                    setFontName(item->toResString()->value());
                } else if (item->isTag("size") && item->toResInt()) {
                    setFontSize(item->toResInt()->value());
                } else if (item->isTag("style") && item->toResIdentifier()) {
                    // An unknown identifier still replaces the font style, with NORMAL, because
                    // the result flag of toFont is not requested.
                    setFontStyle(toFont(item->toResIdentifier()->value()));
                } else if (item->isTag("style") && item->toResList()) {
                    // A list describes the whole font style, as toResource writes it.
                    setFontStyle(NORMAL);
                    // A derived class sees one setFontStyle(NORMAL) and then one composeFontStyle
                    // per identifier, not a single call with the final value.
                    for (QARes* e = item->toResList()->first(); e; e = e->next()) {
                        if (e->toResIdentifier())
                            composeFontStyle(toFont(e->toResIdentifier()->value()));
                    }
                }
            }
        } else if (child->isTag("background")) {
            // Only the first child is examined, unlike the loops for text and line; a colour
            // standing behind another entry is not picked up.
            QARes* color = child->toResGroup() ? child->toResGroup()->first() : nullptr;
            if (color && color->isTag("color") && color->toResRGB())
                setBackColor(color->toResRGB()->value());
        } else if (child->isTag("line")) {
            if (!child->toResGroup())
                continue;
            for (QARes* item = child->toResGroup()->first(); item; item = item->next()) {
                if (item->isTag("color") && item->toResRGB())
                    setLineColor(item->toResRGB()->value());
                else if (item->isTag("style") && item->toResIdentifier())
                    setLineStyle(toLine(item->toResIdentifier()->value()));
                else if (item->isTag("arrow") && item->toResIdentifier())
                    setArrowStyle(toArrow(item->toResIdentifier()->value()));
            }
        }
    }
}

std::ostream& operator<<(std::ostream& out, const Style& style)
{
    // The byte array from toLocal8Bit is a temporary that lives until the end of the full
    // statement, so constData stays valid while it is streamed.
    out << "Style( \"" << style.name().toLocal8Bit().constData() << "\", " << style.id() << ") {\n";
    out << " text_color = " << style.textColor() << "\n";
    out << " back_color = " << style.backColor() << "\n";
    out << " line_color = " << style.lineColor() << "\n";
    out << " font_style =";
    if (style.isBold())
        out << " BOLD";
    if (style.isItalic())
        out << " ITALIC";
    if (style.isUnderline())
        out << " UNDERLINE";
    // Testing the three flags rather than isNormal means a value with only some other bit set,
    // such as 8, still prints NORMAL.
    if (!style.isBold() && !style.isItalic() && !style.isUnderline())
        out << " NORMAL";
    out << "\n";
    // strLine gives null for a value outside the enum, and a null char pointer must not be
    // streamed.
    const char* line = Style::strLine(style.lineStyle());
    out << " line_style = " << (line ? line : "") << "\n";
    out << " font_name  = \"" << style.fontName().toLocal8Bit().constData() << "\"\n";
    out << " font_size  = " << style.fontSize() << "\n";
    out << "}\n";
    return out;
}
