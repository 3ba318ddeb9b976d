// Qt font metrics for the layout, through the pinned fonts.
#include "qttextmeasurer.h"

#include "renderstyle.h"
#include "style.h"

QFont renderQFont(const Style& style)
{
    QFont font(renderFontFamily(style));
    font.setPixelSize(std::max(1, style.fontSize()));
    font.setBold(style.isBold());
    font.setItalic(style.isItalic());
    font.setUnderline(style.isUnderline());
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QtTextMeasurer::QtTextMeasurer() = default;

QtTextMeasurer::~QtTextMeasurer() = default;

const QFontMetricsF& QtTextMeasurer::metrics(const Style& style) const
{
    std::unique_ptr<QFontMetricsF>& known = metrics_[&style];
    if (!known)
        known.reset(new QFontMetricsF(renderQFont(style)));
    return *known;
}

double QtTextMeasurer::width(const QString& text, const Style& style) const
{
    return metrics(style).horizontalAdvance(text);
}

double QtTextMeasurer::ascent(const Style& style) const { return metrics(style).ascent(); }

double QtTextMeasurer::descent(const Style& style) const { return metrics(style).descent(); }
