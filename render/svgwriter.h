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
/// "continued-below", "active", "others"). The lines of a group (lifelines,
/// arrows, bars, frames, deletion and trigger marks) are the subpaths of one
/// path, a bar group's one path per nesting level, the outer first; an
/// open or half arrow head on a solid line follows its line in that path,
/// the other heads are one more path, of class "h", always solid. An element
/// with a title (one per drawn object; a return's is its call's unless the
/// call is on another page) is a group of its own holding the `<title>`, its
/// boxes and its text; a titled line without a text carries the title in its
/// own path. One `<style>` sheet gives every style used on the page its
/// colours, line pattern and font, and every kind its shape rules. Numbers
/// have at most one decimal (texts none), a trailing zero dropped; a path's
/// commands are absolute or relative, whichever is shorter. Texts and titles
/// are escaped for XML; the characters XML cannot carry become a space (the
/// control characters but tab and line ends) or U+FFFD (U+FFFE, U+FFFF). The
/// document is written while it is made, in pieces of about a mebibyte.
class SvgWriter {
public:
    /// Writes `page` as one document on `out`; false when writing failed.
    static bool writePage(const RenderPage& page, QIODevice& out);
};

#endif
