// Style: how one kind of trace object is drawn, with its resource and text forms.
#ifndef WCET_TCF_STYLE_H
#define WCET_TCF_STYLE_H

#include "qares.h"

#include <QString>
#include <iosfwd>

/// How one kind of trace object is drawn: text, background and line colours,
/// font name, size and decoration, line pattern and arrow head. A style has
/// an id, unique within its configuration, by which instance types,
/// default-style slots and trace records refer to it, and a display name.
///
/// A host may derive from Style (through the style factory it hands to the
/// configuration loader): every change the loader or `fromResource` makes
/// goes through the virtual setters, so a derived class sees each one, and
/// the configuration deletes its styles through the virtual destructor.
class Style {
public:
    /// Font decorations; bit flags that a font style may combine (a
    /// combination such as BOLD | UNDERLINE has no single name).
    enum Font { NORMAL = 0, BOLD = 1, ITALIC = 2, UNDERLINE = 4 };
    /// Line patterns.
    enum Line { SOLID_LINE = 0, DOT_LINE = 1, DASH_LINE = 2, DASH_DOT_LINE = 3, DASH_DOT_DOT_LINE = 4 };
    /// Arrow heads.
    enum Arrow { PLAIN_ARROW = 0, OPEN_ARROW = 1, HALF_ARROW = 2 };

    /// A style with the given name and id: black text and lines on white,
    /// NORMAL font of size 12 with a null font name, solid lines, plain arrows.
    Style(const QString& name, int id);
    virtual ~Style();

    virtual void setTextColor(const RGBValue& color);
    virtual void setBackColor(const RGBValue& color);
    virtual void setLineColor(const RGBValue& color);
    /// Replaces the whole font style with `font` (which may be a combination).
    virtual void setFontStyle(Style::Font font);
    virtual void setLineStyle(Style::Line line);
    virtual void setArrowStyle(Style::Arrow arrow);
    virtual void setFontSize(int size);
    virtual void setFontName(const QString& name);
    /// Adds the flags of `font` to the font style (NORMAL adds nothing).
    virtual void composeFontStyle(Style::Font font);

    int id() const { return id_; }
    QString name() const { return name_; }
    RGBValue textColor() const { return text_color_; }
    RGBValue backColor() const { return back_color_; }
    RGBValue lineColor() const { return line_color_; }
    /// The OR of the Style::Font flags that are set; 0 for NORMAL.
    int fontStyle() const { return font_style_; }
    Style::Line lineStyle() const { return line_style_; }
    Style::Arrow arrowStyle() const { return arrow_style_; }
    int fontSize() const { return font_size_; }
    QString fontName() const { return font_name_; }

    bool isBold() const { return (font_style_ & BOLD) != 0; }
    bool isItalic() const { return (font_style_ & ITALIC) != 0; }
    bool isUnderline() const { return (font_style_ & UNDERLINE) != 0; }
    /// True when no decoration flag is set.
    bool isNormal() const { return font_style_ == NORMAL; }

    /// The identifier of a single font value ("NORMAL", "BOLD", "ITALIC",
    /// "UNDERLINE"); null for any other value, combinations included.
    static const char* strFont(Style::Font font);
    /// The identifier of a line value ("SOLID_LINE" ...); null for any other value.
    static const char* strLine(Style::Line line);
    /// The identifier of an arrow value ("PLAIN_ARROW" ...); null for any other value.
    static const char* strArrow(Style::Arrow arrow);

    /// The font value whose identifier equals `name` exactly (case-sensitive,
    /// whole string). A null name or one that matches nothing gives NORMAL.
    /// When `ok` is not null it is set to whether a name matched.
    static Style::Font toFont(const char* name, bool* ok = nullptr);
    /// As toFont, for line values; no match gives SOLID_LINE.
    static Style::Line toLine(const char* name, bool* ok = nullptr);
    /// As toFont, for arrow values; no match gives PLAIN_ARROW.
    static Style::Arrow toArrow(const char* name, bool* ok = nullptr);

    /// A new resource group describing the style, owned by the caller, tagged
    /// `tag` ("style" when null): string "name", integer "id", group "text"
    /// (colour "color", string "font", integer "size", list "style" of one
    /// identifier per set flag in the order BOLD, ITALIC, UNDERLINE, or the
    /// single identifier NORMAL), group "background" (colour "color") and
    /// group "line" (colour "color", identifiers "style" and "arrow").
    QAResGroup* toResource(const char* tag) const;

    /// Changes the style from a resource group of the shape toResource
    /// writes; does nothing unless `res` is a group. Unknown tags and values of
    /// an unexpected kind are ignored without a report. The name is taken only
    /// when `setName` is true; the id is always taken. A font "style" given as
    /// one identifier replaces the font style with that value; given as a list
    /// it replaces the font style with the OR of the list's identifier
    /// elements (other elements are skipped; an empty list gives NORMAL), so
    /// that `fromResource(toResource(...))` restores the font style exactly.
    /// Identifiers that name nothing give the first value of their enum.
    /// Every change but name and id goes through the virtual setters.
    void fromResource(QARes* res, bool setName);

private:
    QString name_;
    int id_;
    RGBValue text_color_;
    RGBValue back_color_;
    RGBValue line_color_;
    int font_style_;
    Style::Line line_style_;
    Style::Arrow arrow_style_;
    QString font_name_;
    int font_size_;
};

/// Writes the style's text dump (nine lines, each ending with a newline):
/// name and id, the three colours, the font flags, the line style, the font
/// name and the font size; the arrow style is not written.
std::ostream& operator<<(std::ostream& out, const Style& style);

#endif
