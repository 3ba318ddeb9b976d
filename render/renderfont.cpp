// Mapping configured font names onto the pinned font families.
#include "renderfont.h"

#include "style.h"

QString renderFontFamily(const Style& style)
{
    const QString name = style.fontName().toLower();
    if (name.contains("mono") || name.contains("courier"))
        return "DejaVu Sans Mono";
    if (name.contains("serif") && !name.contains("sans"))
        return "DejaVu Serif";
    return "DejaVu Sans";
}
