// Measuring drawn text: the layout asks, a backend-specific measurer answers.
#ifndef WCET_RENDER_TEXTMEASURER_H
#define WCET_RENDER_TEXTMEASURER_H

#include <QString>

class Style;

/// How wide and tall a text is when drawn in a style's font. The layout
/// measures only through this interface, so it stays free of any drawing
/// library and tests can use a measurer whose answers are known.
class TextMeasurer {
public:
    virtual ~TextMeasurer();
    /// The advance width of `text` in the font of `style`.
    virtual double width(const QString& text, const Style& style) const = 0;
    /// The height above the baseline of the font of `style`.
    virtual double ascent(const Style& style) const = 0;
    /// The depth below the baseline of the font of `style`.
    virtual double descent(const Style& style) const = 0;
};

/// A deterministic measurer for tests: every character is 0.6 of the font
/// size wide (0.7 when bold), the ascent is 0.8 and the descent 0.2 of it.
class FixedTextMeasurer : public TextMeasurer {
public:
    double width(const QString& text, const Style& style) const override;
    double ascent(const Style& style) const override;
    double descent(const Style& style) const override;
};

#endif
