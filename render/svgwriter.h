// SvgWriter: a laid-out page as an SVG document of our own making.
#ifndef WCET_RENDER_SVGWRITER_H
#define WCET_RENDER_SVGWRITER_H

#include "renderelement.h"

class QIODevice;

/// Writes pages as SVG, byte for byte the same for the same page.
///
/// Each element is one group whose classes are its kind (`renderKindName`),
/// its style ("s" and the style id) and its flags ("continued-above",
/// "continued-below", "active", "others"); a group of an object starts with a
/// `<title>` holding the element's title. One `<style>` sheet gives every
/// style used on the page its colours, line pattern and font, and every
/// kind its shape rules; arrow heads are defined once in `<defs>` and placed
/// with `<use>`. Numbers have at most two decimals, trailing zeros dropped.
/// The document is written while it is made, in pieces of a few kilobytes.
class SvgWriter {
public:
    /// Writes `page` as one document on `out`; false when writing failed.
    static bool writePage(const RenderPage& page, QIODevice& out);
};

#endif
