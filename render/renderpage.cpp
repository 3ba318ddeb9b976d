// RenderLayout's pages: the elements of one page, from the rows and spans laid out for the trace.
#include "layoutmodel.h"

#include "tdf.h"
#include "tdfmodel.h"
#include "textmeasurer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The eleven thread colours, by colour index.
const RGBValue threadColours[] = { { 31, 119, 180 }, { 255, 127, 14 }, { 44, 160, 44 }, { 214, 39, 40 },
    { 148, 103, 189 }, { 140, 86, 75 }, { 227, 119, 194 }, { 127, 127, 127 }, { 188, 189, 34 },
    { 23, 190, 207 }, { 57, 59, 121 } };

// A new element, copied rather than constructed: its default members made
// the compiler clear the whole element with a string store before setting
// them, which took a fifth of a page's layout.
const RenderElement blankElement;

// A page's elements, built row by row with the page's vertical offset.
class PageBuilder {
public:
    typedef RenderLayout::Model Model;

    // Keeps references to the model and the page, so both must outlive the builder. Rows run from
    // `first` up to but not including `end`; the two are equal for a page without rows.
    PageBuilder(const Model& model, RenderPage& page, int first, int end)
        : m(model)
        , page(page)
        , first(first)
        , end(end)
    {
    }

    void build();

private:
    // Row offsets run over the whole trace; subtracting the first row's puts that row at rows_top
    // on every page. With offsets of 5000 for the first row and 5040 for another, the other stands
    // 40 below rows_top.
    double rowY(int row) const { return m.rows_top + m.rowOffset(row) - m.rowOffset(first); }
    double pageTop() const { return m.rows_top - m.row_height / 2; }
    // The last row's offset is used rather than a row count times the height, since rows need not
    // be evenly spaced.
    double pageBottom() const { return end > first ? rowY(end - 1) + m.row_height / 2 : m.rows_top; }
    double ascent(const Style* style) { return metrics(style).ascent; }
    double descent(const Style* style) { return metrics(style).descent; }
    double lineHeight(const Style* style)
    {
        const Model::Metrics& font = metrics(style);
        return std::ceil(font.ascent + font.descent);
    }
    // A page uses a few styles: their measures are kept at hand, without the model's lock.
    const Model::Metrics& metrics(const Style* style)
    {
        // A linear search is enough for a handful of styles. The list holds pointers to the
        // model's measures, so its own growth does not disturb a reference already returned.
        for (const auto& [known, font] : metrics_)
            if (known == style)
                return *font;
        metrics_.emplace_back(style, &m.metrics(style));
        return *metrics_.back().second;
    }
    int indexOf(const TDFObject* object) { return m.indexOf(object, recent_); }

    // The reference returned is valid only until the next element is added, as the vector may then
    // move its elements. Callers finish with it, or copy what they need, before calling
    // annotations, note or glyph. Without an object the element gets neither index nor title, and
    // the caller may set them itself.
    RenderElement& add(RenderKind kind, const Style* style, TDFObject* object = nullptr)
    {
        page.elements.push_back(blankElement);
        RenderElement& element = page.elements.back();
        element.kind = kind;
        element.style = style;
        if (object) {
            // The row being laid out has its index at hand; other objects, such as a note attached
            // to it, need the look-up.
            element.object = object == row_object_ ? row_index_ : indexOf(object);
            setTitle(element, object, element.object);
        }
        return element;
    }
    // Writes the tooltip of `object` (of list index `index`, -2 for unknown) into the page's titles.
    void setTitle(RenderElement& element, TDFObject* object, int index = -2)
    {
        // Elements refer to their title by offset and size, not by pointer, because the shared
        // buffer may be reallocated as later titles are appended.
        const size_t begin = page.titles.size();
        m.appendTitle(page.titles, object, index, recent_);
        element.title_begin = unsigned(begin);
        element.title_size = unsigned(page.titles.size() - begin);
    }
    // Copies `text` into the page's texts as the element's.
    void setText(RenderElement& element, const QString& text)
    {
        element.text_begin = unsigned(page.texts.size());
        element.text_size = unsigned(text.size());
        page.texts.append(text.constData(), size_t(text.size()));
    }
    // Sets the element's text, measured `width` wide while the trace was walked.
    void label(RenderElement& element, const QString& text, double width, double x, double baseline)
    {
        // The width is taken as given and nothing is measured here, so it must belong to this very
        // text and style. Callers that centre the text pass 0 for `x` and set text_x afterwards.
        setText(element, text);
        element.text_x = x;
        element.text_y = baseline;
        element.text_width = width;
    }
    // Calls `draw` with every span on the page: those carried from earlier
    // pages, then those begun on it, in the order of their first rows.
    template <typename Span, typename Draw>
    void eachSpan(
        const std::vector<Span>& spans, const std::vector<std::vector<int>>& carried, Draw draw) const
    {
        // On a page of rows 1000 to 1999, a span begun at row 950 comes from the carried list and
        // one begun at 1200 from the search below. The search relies on the spans being sorted by
        // begin_row. `draw` gets a reference into the vector itself, which frames() uses to find a
        // span's position.
        for (int i : carried[size_t(page.number)])
            draw(spans[size_t(i)]);
        auto begun = std::lower_bound(spans.begin(), spans.end(), first,
            [](const Span& span, int row) { return span.begin_row < row; });
        for (; begun != spans.end() && begun->begin_row < end; ++begun)
            draw(*begun);
    }
    // Clips the rows of a span that meets the page, flagging what is cut.
    void clip(int begin, int last, RenderElement& element, double topInset, double bottomInset)
    {
        // On a page of rows 1000 to 1999, a span from 950 to 1200 starts at the page's top,
        // flagged as continued above, and ends bottomInset below row 1200. The insets apply only
        // to ends that are on the page.
        if (begin < first) {
            element.y = pageTop();
            element.flags |= RenderElement::CONTINUED_ABOVE;
        } else {
            element.y = rowY(begin) - topInset;
        }
        // A negative last row means the span was never closed. It runs to the bottom of the page,
        // but is flagged as continued only when more rows follow: on the last page it simply stops
        // there.
        if (last < 0 || last >= end) {
            element.y2 = pageBottom();
            if (end < int(m.rows.size()))
                element.flags |= RenderElement::CONTINUED_BELOW;
        } else {
            element.y2 = rowY(last) + bottomInset;
        }
    }

    void threadBands();
    void frames();
    void lifelines();
    void bars();
    void row(int r);
    void message(TDFMessage* message, const Model::Row& row, double y);
    void messageReturn(TDFMessageReturn* ret, const Model::Row& row, double y);
    void annotations(TDFObject* owner, double anchor, double y);
    void note(TDFNote* note, double width, double anchor, double y);
    void glyph(TDFGlyph* glyph, double x, double y);
    void mark(RenderKind kind, TDFObject* object, int column, double y, const QString& text = QString());
    void heads();
    void timeLabels();

    const Model& m;
    RenderPage& page;
    int first, end;
    // Per column, where its head and lifeline start on this page.
    std::vector<double> head_y_;
    // The object of the row being laid out, its index, known without a
    // look-up, and its widths.
    const TDFObject* row_object_ = nullptr;
    int row_index_ = -1;
    double label_width_ = 0, note_width_ = 0;
    std::vector<std::pair<const Style*, const Model::Metrics*>> metrics_;
    ObjectIndex::Recent recent_;
    // The calls laid out on this page, by their addresses' bits: a return
    // mostly finds its call here, on the page, without an index looked up.
    static const size_t CALL_SLOTS = 256;
    // The shift drops low address bits that hardly differ between objects: address 0x1230 gives
    // 291, hence slot 35. Two calls can share a slot and the later one replaces the earlier, so a
    // reader must compare the stored pointer with the call it seeks.
    static size_t callSlot(const TDFMessage* call)
    {
        return (reinterpret_cast<uintptr_t>(call) >> 4) % CALL_SLOTS;
    }
    std::array<const TDFMessage*, CALL_SLOTS> calls_ {};
};

// lifelines() must run before heads(), which reads the head positions it stores. Rows go in
// ascending order so that a call is recorded in calls_ before its return looks for it. The order
// of these steps is also the order of the elements in the page.
void PageBuilder::build()
{
    head_y_.assign(m.columns.size(), -1);
    threadBands();
    frames();
    lifelines();
    bars();
    for (int r = first; r < end; ++r)
        row(r);
    heads();
    timeLabels();
}

void PageBuilder::threadBands()
{
    const Style* time = m.slot(TCF::TIME);
    // Spans are kept in the order of their first rows.
    eachSpan(m.thread_spans, m.carried_thread_spans, [&](const Model::ThreadSpan& span) {
        // A thread span's end_row is the first row after it, whereas clip wants the last row
        // inside. A span with end_row 8 is therefore clipped at row 7, and half a row of inset on
        // each side makes the bands of successive spans meet.
        const int last = span.end_row < 0 ? -1 : span.end_row - 1;
        RenderElement band = blankElement;
        band.kind = RenderKind::ThreadBand;
        clip(span.begin_row, last, band, m.row_height / 2, m.row_height / 2);
        band.style = time;
        band.x = m.lane_left + span.lane * m.lane_width;
        band.x2 = band.x + m.lane_width - 2;
        band.object = indexOf(span.info);
        setTitle(band, span.info, band.object);
        band.column = -1;
        band.level = span.lane;
        const int colour = span.info->thread_ ? span.info->thread_->color_index_ : 0;
        // The remainder of a negative number is negative in C++, so 11 is added before the second
        // remainder: index -3 gives 8, and 14 gives 3.
        band.colour = threadColours[((colour % 11) + 11) % 11];
        if (span.info->state_ && span.info->state_->isActiveState())
            band.flags |= RenderElement::ACTIVE;
        // Only the page where the span starts carries its label; on later pages the band has its
        // colour and tooltip alone.
        if (span.begin_row >= first) {
            const QString text = m.threadLabel(span.info);
            setText(band, text);
            band.text_width = span.label_width;
            band.text_x = band.x + 3;
            band.text_y = band.y + ascent(time) + 2;
        }
        page.elements.push_back(std::move(band));
    });
}

void PageBuilder::frames()
{
    if (m.columns.empty())
        return;
    // Each nesting level moves both sides in by 6, so a frame of level 2 starts 12 to the right of
    // the outermost one and ends 12 before it.
    const double left = m.edge_x - 12, right = m.frames_right;
    eachSpan(m.frames, m.carried_frames, [&](const Model::Span& span) {
        const Style* style = m.styleOf(span.object, TCF::LOOP_START);
        RenderElement frame = blankElement;
        frame.kind = RenderKind::LoopFrame;
        frame.style = style;
        // The top inset leaves room above the starting row for one line of the label, which is
        // placed inside the frame's upper edge.
        clip(span.begin_row, span.end_row, frame, lineHeight(style) + 6, 6);
        frame.object = indexOf(span.object);
        setTitle(frame, span.object, frame.object);
        frame.level = span.level;
        frame.x = left + span.level * 6;
        frame.x2 = right - span.level * 6;
        // A frame cut at the top shows no label: that page's first row is
        // right there, and the label is on the page where the loop starts.
        if (!(frame.flags & RenderElement::CONTINUED_ABOVE)) {
            setText(frame, m.frameLabel(span.object));
            // The widths are kept in a vector parallel to the frames, so the span's position is
            // worked out from its address. This holds only while the span is a reference into
            // m.frames; a copy would give a meaningless index.
            frame.text_width = m.frame_label_widths[size_t(&span - m.frames.data())];
            frame.text_x = frame.x + 4;
            frame.text_y = frame.y + 3 + ascent(style);
        }
        page.elements.push_back(std::move(frame));
    });
}

void PageBuilder::lifelines()
{
    for (size_t c = 0; c < m.columns.size(); ++c) {
        const Model::Column& column = m.columns[c];
        // Skips columns that begin after this page or ended before it. Their entry in head_y_
        // stays at -1, which tells heads() to draw nothing. A begin_row of -1 stands for a
        // lifeline that is there from the start.
        if ((column.begin_row >= end && column.begin_row >= 0)
            || (column.end_row >= 0 && column.end_row < first))
            continue;
        const bool created = column.begin_row >= first;
        // A lifeline created on this page has its head centred on the creating row; one that
        // already existed has it repeated at the top margin.
        head_y_[c] = created ? rowY(column.begin_row) - m.head_height / 2 : m.margin;
        const double top = head_y_[c] + m.head_height;
        const bool ends = column.end_row >= 0 && column.end_row < end;
        const double bottom = ends ? rowY(column.end_row) : pageBottom() + m.margin / 2;

        // One segment per stretch of the same activity.
        const int startRow = std::max(first, std::max(column.begin_row, 0));
        bool active = column.initial_active;
        auto toggle = std::upper_bound(column.toggles.begin(), column.toggles.end(), startRow);
        if ((toggle - column.toggles.begin()) % 2)
            active = !active;
        double y = top;
        auto segment = [&](double to, bool last) {
            // A toggle level with or above the point already reached, for instance one hidden
            // behind the head, adds no segment, though the caller still flips the state. The last
            // segment is added even when empty, since it carries the flag for a line continued
            // below.
            if (to <= y && !last)
                return;
            const Style* style = column.world
                ? column.style
                : m.slot(active ? TCF::INSTANCE_ACTIVATED : TCF::INSTANCE_DESACTIVATED);
            RenderElement& line = add(RenderKind::Lifeline, style);
            line.x = line.x2 = column.x;
            line.y = y;
            line.y2 = std::max(y, to);
            line.column = int(c);
            line.object = column.object;
            if (active)
                line.flags |= RenderElement::ACTIVE;
            if (column.others)
                line.flags |= RenderElement::OTHERS;
            if (!created && first > 0 && column.begin_row < first)
                line.flags |= RenderElement::CONTINUED_ABOVE;
            if (last && !ends && end < int(m.rows.size()))
                line.flags |= RenderElement::CONTINUED_BELOW;
            y = line.y2;
        };
        for (; toggle != column.toggles.end() && *toggle < end; ++toggle) {
            // Toggles from the lifeline's end onwards have no line left to change.
            if (column.end_row >= 0 && *toggle >= column.end_row)
                break;
            segment(rowY(*toggle), false);
            active = !active;
        }
        segment(bottom, true);
    }
}

void PageBuilder::bars()
{
    const Style* style = m.slot(TCF::INSTANCE_ACTIVATED);
    // Bars are 8 wide and shift by 4 per level, so nested ones overlap by half: at x 100, level 0
    // covers 96 to 104 and level 1 covers 100 to 108.
    eachSpan(m.bars, m.carried_bars, [&](const Model::Span& span) {
        RenderElement bar = blankElement;
        bar.kind = RenderKind::ActivationBar;
        clip(span.begin_row, span.end_row, bar, 0, 0);
        const double x = m.columns[span.column].x;
        bar.style = style;
        bar.column = span.column;
        bar.level = span.level;
        bar.x = x - 4 + span.level * 4;
        bar.x2 = bar.x + 8;
        // The bar's call has the tooltip; the bar only points at it.
        bar.object = m.rows[span.begin_row].index;
        page.elements.push_back(std::move(bar));
    });
}

// The row's object, index and widths are stored first, because add(), annotations() and the label
// calls below read them instead of taking parameters.
void PageBuilder::row(int r)
{
    TDFObject* object = m.rows[r].object;
    row_object_ = object;
    row_index_ = m.rows[r].index;
    label_width_ = m.rows[r].label_width;
    note_width_ = m.rows[r].note_width;
    const double y = rowY(r);
    switch (object->type_) {
    case TDF_MESSAGE:
        message(object->toMessage(), m.rows[r], y);
        return;
    case TDF_RETURN:
        messageReturn(object->toMessageReturn(), m.rows[r], y);
        return;
    case TDF_INSTANCE_DELETE:
        mark(RenderKind::DeletionMark, object,
            m.columnFor(static_cast<TDFInstanceDelete*>(object)->instance_), y);
        return;
    case TDF_INSTANCE_DELETE_ALL: {
        TDFInstanceDeleteAll* all = object->toInstanceDeleteAll();
        if (all->instances_)
            all->instances_->forEach([&](TDFInstance* instance) {
                const int column = m.column_of.value(instance);
                if (column >= 0)
                    mark(RenderKind::DeletionMark, object, column, y);
            });
        return;
    }
    // The bar reaches from the leftmost to the rightmost participant, whatever their order in the
    // list, plus 8 on each side: participants at 100, 300 and 200 give a bar from 92 to 308.
    case TDF_SYNCHRONISATION: {
        TDFSynchronisation* sync = object->toSynchronisation();
        double low = 0, high = 0;
        bool any = false;
        if (sync->participants_)
            sync->participants_->forEach([&](TDFInstance* instance) {
                const double x = m.columnX(m.columnFor(instance));
                low = any ? std::min(low, x) : x;
                high = any ? std::max(high, x) : x;
                any = true;
            });
        RenderElement& bar = add(RenderKind::SynchronisationBar, m.styleOf(sync, TCF::SYNCHRONISATION), sync);
        bar.x = low - 8;
        bar.x2 = high + 8;
        bar.y = bar.y2 = y;
        label(bar, Model::nameOf(sync), label_width_, bar.x, y - 5 - descent(bar.style));
        annotations(sync, std::max(bar.x2, bar.text_x + bar.text_width), y);
        return;
    }
    case TDF_ACTION: {
        TDFAction* action = object->toAction();
        const int column = m.columnFor(action->instance_);
        const double x = m.columnX(column);
        RenderElement& box = add(RenderKind::ActionBox, m.styleOf(action, TCF::ACTION), action);
        box.column = column;
        // The 12 is 6 of padding on each side of the label. A label 48 wide makes a box of 60,
        // which in a column at x 200 covers 170 to 230.
        const double width = label_width_ + 12;
        const double height = lineHeight(box.style) + 6;
        // An action of an actor without a column (the world not shown)
        // stands at the left edge, to its right: centred, it would cover
        // the time gutter and pass the page's edge.
        box.x = column < 0 ? x : x - width / 2;
        box.x2 = box.x + width;
        box.y = y - height + 4;
        box.y2 = y + 4;
        label(box, Model::nameOf(action), label_width_, box.x + 6, box.y2 - 3 - descent(box.style));
        annotations(action, box.x2, y);
        return;
    }
    case TDF_TRIGGER_START:
        mark(RenderKind::TriggerMark, object, m.columnFor(object->toTriggerStart()->instance_), y,
            Model::triggerLabel(object->type_));
        return;
    case TDF_TRIGGER_STOP:
        mark(RenderKind::TriggerMark, object, m.columnFor(object->toTriggerStop()->instance_), y,
            Model::triggerLabel(object->type_));
        return;
    case TDF_EXTERNAL_TRIGGER:
        mark(RenderKind::TriggerMark, object, m.world_column, y, Model::triggerLabel(object->type_));
        return;
    case TDF_NOTE: {
        TDFNote* alone = object->toNote();
        TDFInstance* owner = alone->owner_ ? alone->owner_->toInstance() : nullptr;
        // The note is the row's own object here, so its width is the row's label width;
        // note_width_ is for a note attached to another object. Without an owning instance it is
        // placed from column -1.
        note(alone, label_width_, m.columnX(owner ? m.columnFor(owner) : -1) + 8, y);
        return;
    }
    case TDF_GLYPH: {
        TDFGlyph* alone = object->toGlyph();
        TDFInstance* owner = alone->owner_ ? alone->owner_->toInstance() : nullptr;
        glyph(alone, m.columnX(owner ? m.columnFor(owner) : -1) + 8, y);
        return;
    }
    default:
        // Loop starts and ends show as their frame's edges.
        annotations(object, m.edge_x, y);
        return;
    }
}

void PageBuilder::message(TDFMessage* message, const Model::Row& row, double y)
{
    const int from = row.from, to = row.to;
    // Recorded for every call, self-calls included, so that messageReturn can tell whether the
    // call is on this page.
    calls_[callSlot(message)] = message;
    const Style* style = m.styleOf(message, TCF::MESSAGE_BODY);
    const double x1 = m.columnX(from), x2 = m.columnX(to);
    // The message creates its target when the target's column begins at this message's own row.
    // The tests for a column and for a begin row come first because either may be -1, which must
    // not be used as an index.
    const bool creates
        = to >= 0 && m.columns[to].begin_row >= 0 && m.rows[m.columns[to].begin_row].object == message;
    if (from == to) {
        RenderElement& self = add(RenderKind::SelfCall, style, message);
        self.column = from;
        self.x = x1;
        self.x2 = x1 + 24;
        self.y = y - 6;
        self.y2 = y + 6;
        label(self, m.messageLabel(message), label_width_, self.x2 + 4, self.y - 3 - descent(style));
        // Taken before the annotations add elements, which may move `self`.
        const double loopRight = self.x2, loopBottom = self.y2;
        annotations(message, std::max(self.x2, self.text_x + self.text_width), y);
        glyph(message->glyph_, loopRight, loopBottom);
        return;
    }
    RenderElement& arrow = add(creates ? RenderKind::Creation : RenderKind::MessageArrow, style, message);
    arrow.column = from;
    arrow.x = x1;
    arrow.y = arrow.y2 = y;
    double target = x2;
    // The arrow stops at the near edge of the new head instead of its centre. With a head 80 wide,
    // an arrow from 100 to a column at 300 ends at 260, and one from 300 to a column at 100 ends
    // at 140.
    if (creates)
        target += (x2 > x1 ? -1 : 1) * m.columns[to].head_width / 2;
    arrow.x2 = target;
    label(arrow, m.messageLabel(message), label_width_, 0, y - 4 - descent(style));
    // Centred on the visible arrow: from 100 to 260 with a label 60 wide, the text starts at 150.
    arrow.text_x = (x1 + target) / 2 - arrow.text_width / 2;
    annotations(message, std::max({ x1, x2 + (creates ? m.columns[to].head_width / 2 : 0) }), y);
    // annotations() leaves out a message's glyph, so it is drawn here, at the arrow's tip. `arrow`
    // may no longer be valid by now, hence the local `target`.
    glyph(message->glyph_, target, y - 8);
}

void PageBuilder::messageReturn(TDFMessageReturn* ret, const Model::Row& row, double y)
{
    TDFMessage* message = ret->message_;
    // Back from the call's target to its sender.
    const int from = row.to, to = row.from;
    const Style* style = m.styleOf(ret, TCF::MESSAGE_RETURN);
    // The call's title tells of its return too: the return needs one of its
    // own only on a page without its call.
    const bool callShown
        = (message && calls_[callSlot(message)] == message) || indexOf(message) >= m.rows[first].index;
    RenderElement& arrow = add(RenderKind::ReturnArrow, style, callShown ? nullptr : ret);
    // Set explicitly, because add() leaves the index unset when it is given no object.
    arrow.object = row_index_;
    arrow.column = from;
    arrow.x = m.columnX(from);
    // A self-call's return comes back from its loop's side.
    if (from == to)
        arrow.x += 24;
    arrow.x2 = m.columnX(to);
    arrow.y = arrow.y2 = y;
    label(arrow, Model::nameOf(ret), label_width_, 0, y - 4 - descent(style));
    arrow.text_x = (arrow.x + arrow.x2) / 2 - arrow.text_width / 2;
    annotations(ret, std::max(arrow.x, arrow.x2), y);
}

// `anchor` is the right edge of what the owner has drawn, label included where there is one. An
// attached note whose index is negative is not drawn.
void PageBuilder::annotations(TDFObject* owner, double anchor, double y)
{
    if (owner->note_ && indexOf(owner->note_) >= 0)
        note(owner->note_, note_width_, anchor + 8, y);
    if (owner->glyph_ && !owner->toMessage())
        glyph(owner->glyph_, anchor + 4, y - 8);
}

void PageBuilder::note(TDFNote* note, double width, double x, double y)
{
    RenderElement& box = add(RenderKind::Note, m.noteStyle(note), note);
    const double height = lineHeight(box.style) + 4;
    // The box stands just above the row's line, with its lower edge at y - 1. Its right edge is
    // set last, from the width that label() stores: 4 of padding on each side of the text.
    box.x = x;
    box.y = y - height - 1;
    box.y2 = y - 1;
    label(box, note->name(), width, x + 4, box.y2 - 2 - descent(box.style));
    box.x2 = x + box.text_width + 8;
}

void PageBuilder::glyph(TDFGlyph* glyph, double x, double y)
{
    // Accepts null, so message() can pass its glyph unchecked. A glyph with a negative index is
    // skipped as well.
    if (!glyph || indexOf(glyph) < 0)
        return;
    RenderElement& mark = add(RenderKind::GlyphMark, m.styleOf(glyph, TCF::MESSAGE_NOTE), glyph);
    mark.glyph_type = glyph->kind_ ? glyph->kind_->type() : 0;
    mark.x = x - 4;
    mark.x2 = x + 4;
    mark.y = y - 4;
    mark.y2 = y + 4;
}

void PageBuilder::mark(RenderKind kind, TDFObject* object, int column, double y, const QString& text)
{
    const bool deletion = kind == RenderKind::DeletionMark;
    RenderElement& mark
        = add(kind, deletion ? m.styleOf(object, TCF::INSTANCE_DELETE) : m.slot(TCF::ACTION), object);
    const double x = m.columnX(column);
    const double half = deletion ? 6 : 5;
    mark.column = column;
    mark.x = x - half;
    mark.x2 = x + half;
    mark.y = y - half;
    mark.y2 = y + half;
    // The baseline centres the text on the row: with an ascent of 10 and a descent of 3 it lies at
    // y + 3.5, and the text spans y - 6.5 to y + 6.5.
    if (!text.isEmpty())
        label(mark, text, label_width_, mark.x2 + 4, y + (ascent(mark.style) - descent(mark.style)) / 2);
    annotations(object, text.isEmpty() ? mark.x2 : mark.text_x + mark.text_width, y);
}

void PageBuilder::heads()
{
    // Runs over the same columns as lifelines() and takes each vertical position from head_y_, so
    // head and line always meet.
    for (size_t c = 0; c < m.columns.size(); ++c) {
        if (head_y_[c] < 0)
            continue;
        const Model::Column& column = m.columns[c];
        RenderElement& head = add(RenderKind::LifelineHead, column.style);
        head.column = int(c);
        head.object = column.object;
        if (column.instance)
            setTitle(head, column.instance, column.object);
        if (column.others)
            head.flags |= RenderElement::OTHERS;
        // A begin_row of -1 does not count as continued: only a lifeline created on an earlier
        // page is flagged.
        if (column.begin_row >= 0 && column.begin_row < first)
            head.flags |= RenderElement::CONTINUED_ABOVE;
        head.x = column.x - column.head_width / 2;
        head.x2 = column.x + column.head_width / 2;
        head.y = head_y_[c];
        head.y2 = head.y + m.head_height;
        label(head, column.name, column.name_width, head.x + 8,
            head.y + (m.head_height + ascent(column.style) - descent(column.style)) / 2);
    }
}

void PageBuilder::timeLabels()
{
    const Style* style = m.slot(TCF::TIME);
    const double half = lineHeight(style) / 2, baseline = (ascent(style) - descent(style)) / 2;
    unsigned long long shown = 0;
    for (int r = first; r < end; ++r) {
        const unsigned long long time = m.rows[r].object->time_;
        // Consecutive rows with the same time share one label: times 0, 0, 5, 5, 9 are labelled on
        // the first, third and fifth rows. The page's first row is always labelled, even at time
        // 0, the initial value of `shown`.
        if (r > first && shown == time)
            continue;
        shown = time;
        RenderElement& label = add(RenderKind::TimeLabel, style);
        label.text_begin = unsigned(page.texts.size());
        // The time is written straight into the page's texts and its size taken from their growth,
        // so no temporary string is needed.
        m.appendTimeText(page.texts, time);
        label.text_size = unsigned(page.texts.size() - label.text_begin);
        // Left-aligned: measuring every row's time cost more than the rest of
        // the row; the gutter is as wide as the widest time.
        label.text_width = m.time_width;
        label.x = m.margin;
        label.x2 = m.gutter_right;
        const double y = rowY(r);
        label.y = y - half;
        label.y2 = y + half;
        label.text_x = m.margin;
        label.text_y = y + baseline;
    }
}

} // namespace

// The page is emptied and rebuilt, while the model is only read. Elements hold offsets into the
// texts and titles, so all three are cleared together.
void RenderLayout::layoutPage(int number, RenderPage& page) const
{
    const Model& m = *model_;
    const int count = pageCount();
    number = std::max(0, std::min(number, count - 1));
    page.elements.clear();
    page.texts.clear();
    page.titles.clear();
    // Must be set before build(), which uses it to pick the spans carried onto this page.
    page.number = number;
    page.page_count = count;
    const int rows = int(m.rows.size());
    // With 2500 rows and 1000 per page, page 2 covers rows 2000 to 2499. A trace without rows
    // gives an empty range, and both object indices are then -1.
    const int first = std::min(rows, number * m.options.page_size);
    const int end = std::min(rows, first + m.options.page_size);
    page.first_object = first < end ? m.rows[first].index : -1;
    page.last_object = first < end ? m.rows[end - 1].index : -1;
    PageBuilder(m, page, first, end).build();

    // The farthest of each coordinate is followed on its own, so that the
    // comparisons of one element need not wait for those of the element before.
    double x = 0, x2 = 0, textEnd = 0, y = m.rows_top, y2 = m.rows_top;
    for (const RenderElement& element : page.elements) {
        x = std::max(x, element.x);
        x2 = std::max(x2, element.x2);
        textEnd = std::max(textEnd, element.text_x + element.text_width);
        y = std::max(y, element.y);
        y2 = std::max(y2, element.y2);
    }
    const double right = std::max({ x, x2, textEnd }), bottom = std::max(y, y2);
    // The size follows from what was drawn, including text that passes its element's box, so pages
    // of one trace can differ in size. Starting from rows_top keeps a page without rows at least
    // that high.
    page.width = std::ceil(right + m.margin);
    page.height = std::ceil(bottom + m.margin);
}
