// SvgWriter: a laid-out page as an SVG document of our own making.
#ifndef WCET_RENDER_SVGWRITER_H
#define WCET_RENDER_SVGWRITER_H

#include "renderelement.h"

class QIODevice;

/// Writes pages as SVG, byte for byte the same for the same page.
///
/// Elements are written layer by layer as the page lists them (bands,
/// frames, lifelines, bars, rows, heads, times); within a layer, one group
/// per kind and classes holds all its elements, the kinds in their
/// enumeration's order. A group's classes are its kind (`renderKindName`),
/// its style ("s" and the style id) and its flags ("continued-above",
/// "continued-below", "active", "others"). An element with a title (one per
/// drawn object; a return's is its call's unless the call is on another
/// page) is a group of its own inside, starting with the `<title>`; the
/// others are their shapes alone. One `<style>` sheet gives every style used
/// on the page its colours, line pattern and font, and every kind its shape
/// rules; arrow heads are defined once in `<defs>` and placed with `<use>`.
/// Numbers have at most one decimal (texts none), a trailing zero dropped;
/// heads are placed by a plain `href`. The document
/// is written while it is made, in pieces of about 64 kilobytes.
class SvgWriter {
public:
    /// Writes `page` as one document on `out`; false when writing failed.
    static bool writePage(const RenderPage& page, QIODevice& out);
};

#endif
