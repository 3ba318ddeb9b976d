// Pinned font families and dash patterns of the styles.
#include "renderstyle.h"

// Derives drawing values from a style by substring tests on its lower-cased font name and a switch
// on its line pattern.
QString renderFontFamily(const Style& style)
{
    const QString name = style.fontName().toLower();
    // Tested first, so "DejaVu Sans Mono" ends here; "Sans Serif" passes both tests and gets the
    // last family.
    if (name.contains("mono") || name.contains("courier"))
        return "DejaVu Sans Mono";
    if (name.contains("serif") && !name.contains("sans"))
        return "DejaVu Serif";
    return "DejaVu Sans";
}

std::vector<double> renderDashPattern(Style::Line line)
{
    switch (line) {
    case Style::DOT_LINE:
        return { 1, 3 };
    case Style::DASH_LINE:
        return { 6, 3 };
    case Style::DASH_DOT_LINE:
        return { 6, 3, 1, 3 };
    case Style::DASH_DOT_DOT_LINE:
        return { 6, 3, 1, 3, 1, 3 };
    default:
        return {};
    }
}
