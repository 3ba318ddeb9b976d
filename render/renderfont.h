// The fonts diagrams are drawn in: one pinned family per kind of font name.
#ifndef WCET_RENDER_RENDERFONT_H
#define WCET_RENDER_RENDERFONT_H

#include <QString>

class Style;

/// The font family a style's text is drawn in. Diagrams use the DejaVu
/// families only, so that every backend and every machine set up by the
/// install script measures and draws the same glyphs: "DejaVu Serif" for a
/// font name containing "serif" (not "sans"), "DejaVu Sans Mono" for one
/// containing "mono" or "courier", "DejaVu Sans" for any other or none.
QString renderFontFamily(const Style& style);

#endif
