// How styles are drawn by every backend: the pinned font families and the dash patterns.
#ifndef WCET_RENDER_RENDERSTYLE_H
#define WCET_RENDER_RENDERSTYLE_H

#include "style.h"

#include <QString>
#include <QStringList>
#include <vector>

/// The font family a style's text is drawn in. Diagrams use the DejaVu
/// families only, so that every backend and every machine set up by the
/// install script measures and draws the same glyphs: "DejaVu Serif" for a
/// font name containing "serif" (not "sans"), "DejaVu Sans Mono" for one
/// containing "mono" or "courier", "DejaVu Sans" for any other or none.
QString renderFontFamily(const Style& style);
/// Every family `renderFontFamily` gives.
QStringList renderFontFamilies();

/// The dash pattern of a line style: lengths of dash, gap, dash, ... in
/// pixels for a one-pixel line; empty for a solid line.
std::vector<double> renderDashPattern(Style::Line line);

#endif
