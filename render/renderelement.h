// The display list: what a laid-out page of a sequence diagram is made of.
#ifndef WCET_RENDER_RENDERELEMENT_H
#define WCET_RENDER_RENDERELEMENT_H

#include "bytebuffer.h"
#include "qares.h"

#include <QStringView>
#include <string_view>
#include <vector>

class Style;

/// The kinds of drawn elements. Backends draw each kind in its own way and
/// the SVG writer gives each its own CSS class (`renderKindName`).
enum class RenderKind {
    LifelineHead, ///< box with an instance's (or the world's) name
    Lifeline, ///< vertical line of one instance, one element per activity segment
    ActivationBar, ///< narrow box over a lifeline while a call runs; `level` is its nesting
    MessageArrow, ///< arrow from sender to target
    ReturnArrow, ///< dashed arrow back from target to sender
    SelfCall, ///< a message whose sender is its target: a loop back to the lifeline
    Creation, ///< a message that creates its target: arrow to the new head
    DeletionMark, ///< X ending a lifeline
    LoopFrame, ///< frame around the rows of a loop; `level` is its nesting
    SynchronisationBar, ///< bar across the participants of a synchronisation
    ActionBox, ///< box with an action's text on its lifeline
    Note, ///< box with a note's text beside its owner
    GlyphMark, ///< small mark at a glyph's owner, shaped by `glyph_type`
    ThreadBand, ///< band in a thread's colour while it keeps a state
    TriggerMark, ///< mark of an external trigger or a trigger start or stop
    TimeLabel ///< time of a row in the left gutter
};

/// The number of element kinds (they run from 0 to RENDER_KIND_COUNT - 1).
const int RENDER_KIND_COUNT = int(RenderKind::TimeLabel) + 1;

/// The name of a kind ("lifeline-head", "message", ...), used as the CSS
/// class of its elements; null for a value outside the enumeration.
const char* renderKindName(RenderKind kind);

/// One drawn element. Geometry is in pixels (points for PDF) from the page's
/// top-left corner, y growing downwards. Line-like kinds (lifelines, arrows,
/// synchronisation bars) run from (x, y) to (x2, y2); box-like kinds fill the
/// rectangle with corners (x, y) and (x2, y2), x <= x2 and y <= y2. Self-calls
/// go right from (x, y) to x2 and come back down at y2. Glyph and trigger
/// marks are centred in their box.
struct RenderElement {
    /// Flags of `flags`.
    enum Flag {
        CONTINUED_ABOVE = 1, ///< cut at the page's top: it began on an earlier page
        CONTINUED_BELOW = 2, ///< cut at the page's bottom: it goes on on a later page
        ACTIVE = 4, ///< a lifeline segment while active; a thread band in a running state
        OTHERS = 8 ///< the lifeline head or lifeline of the "others" column
    };

    RenderKind kind = RenderKind::Lifeline;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    /// The element's style: the object's own, else its kind's default slot,
    /// else a built-in style. Never null; owned by the configuration or the layout.
    const Style* style = nullptr;
    /// Where the shown text is in the page's `texts` (see `RenderPage::text`),
    /// drawn from its baseline start (text_x, text_y); a size of 0 for
    /// elements without text.
    unsigned text_begin = 0, text_size = 0;
    double text_x = 0, text_y = 0;
    /// The text's measured width.
    double text_width = 0;
    /// The index of the object drawn in the trace's object list (the dump's
    /// `#N`); -1 for elements that draw no single object (lifelines, time labels).
    int object = -1;
    /// The column the element belongs to (its instance's, the sender's for
    /// arrows); -1 for elements of no column.
    int column = -1;
    /// Nesting depth of activation bars and loop frames, from 0.
    int level = 0;
    /// An OR of `Flag` values.
    int flags = 0;
    /// `Glyph::Type` of a glyph mark's glyph (0 when unknown).
    int glyph_type = 0;
    /// The band colour of a thread band.
    RGBValue colour;
    /// Where the tooltip is in the page's `titles` (see `RenderPage::title`);
    /// a size of 0 for elements of no object.
    unsigned title_begin = 0, title_size = 0;
};

/// One laid-out page: its size and its elements in drawing order (frames and
/// bands first, texts last, so that later elements cover earlier ones).
struct RenderPage {
    int number = 0; ///< from 0
    int page_count = 1;
    double width = 0, height = 0;
    int first_object = -1, last_object = -1; ///< object indexes of its first and last rows
    std::vector<RenderElement> elements;
    /// The elements' texts and tooltips one after another, so that they cost
    /// no allocation each; the room stays for the next page laid out here.
    TextBuffer texts;
    ByteBuffer titles;

    /// The shown text of one of its elements; empty for elements without text.
    QStringView text(const RenderElement& element) const
    {
        return QStringView(texts.data() + element.text_begin, qsizetype(element.text_size));
    }
    /// The tooltip of one of its elements in UTF-8: the drawn object's kind,
    /// index and fields; empty for elements of no object.
    std::string_view title(const RenderElement& element) const
    {
        return titles.view(element.title_begin, element.title_size);
    }
};

#endif
