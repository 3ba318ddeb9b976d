// Qt font metrics for the layout, through the pinned fonts.
#include "qttextmeasurer.h"

#include "renderstyle.h"
#include "style.h"

#include <fontconfig/fontconfig.h>

// Builds one QFont per style and answers width, ascent and descent from metrics cached under the
// style's address. Each query goes through known(), which tries the style asked for last, then the
// map, and makes the metrics only on first use.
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

// Fontconfig makes its configuration once, whichever thread asks first; Qt
// then finds it made. Qt's font database, shared by all threads under its
// own lock, lists the system's fonts and each family's faces when first
// asked for a font of it: a font of every pinned family is asked for here,
// so that the layout finds them listed.
QtTextMeasurer::QtTextMeasurer()
    : font_configuration_([] {
        FcInit();
        for (const QString& family : renderFontFamilies()) {
            QFont font(family);
            font.setHintingPreference(QFont::PreferNoHinting);
            QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        }
    })
{
}

QtTextMeasurer::~QtTextMeasurer()
{
    if (font_configuration_.joinable())
        font_configuration_.join();
}

const QtTextMeasurer::Known& QtTextMeasurer::known(const Style& style) const
{
    if (last_style_ == &style)
        return *last_known_;
    Known& known = known_[&style];
    if (!known.metrics) {
        if (font_configuration_.joinable())
            font_configuration_.join();
        known.metrics.reset(new QFontMetricsF(renderQFont(style)));
        known.ascent = known.metrics->ascent();
        known.descent = known.metrics->descent();
    }
    last_style_ = &style;
    last_known_ = &known;
    return known;
}

double QtTextMeasurer::width(const QString& text, const Style& style) const
{
    return known(style).metrics->horizontalAdvance(text);
}

double QtTextMeasurer::ascent(const Style& style) const { return known(style).ascent; }

double QtTextMeasurer::descent(const Style& style) const { return known(style).descent; }
