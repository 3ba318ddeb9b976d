// The measurer interface and the deterministic measurer of the tests.
#include "textmeasurer.h"

#include "style.h"

TextMeasurer::~TextMeasurer() = default;

double FixedTextMeasurer::width(const QString& text, const Style& style) const
{
    return text.size() * style.fontSize() * (style.isBold() ? 0.7 : 0.6);
}

double FixedTextMeasurer::ascent(const Style& style) const { return style.fontSize() * 0.8; }

double FixedTextMeasurer::descent(const Style& style) const { return style.fontSize() * 0.2; }
