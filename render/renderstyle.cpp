// Pinned font families and dash patterns of the styles.
#include "renderstyle.h"

namespace {
// Picks one of three fixed families by substrings of a style's font name, and dash lengths by its
// line style, keeping no state.
const char* const SANS = "DejaVu Sans";
const char* const MONO = "DejaVu Sans Mono";
const char* const SERIF = "DejaVu Serif";
} // namespace

QString renderFontFamily(const Style& style)
{
    const QString name = style.fontName().toLower();
    // Tested first, so "Mono Serif" gives MONO.
    if (name.contains("mono") || name.contains("courier"))
        return MONO;
    // "Sans Serif" contains "serif" too, yet must fall through to SANS.
    if (name.contains("serif") && !name.contains("sans"))
        return SERIF;
    return SANS;
}

QStringList renderFontFamilies() { return { SANS, MONO, SERIF }; }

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
    // The SVG writer relies on empty here to draw open heads within the line's path.
    default:
        return {};
    }
}
