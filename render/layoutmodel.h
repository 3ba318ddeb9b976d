// What the layout keeps of a trace between pages: rows, columns and the spans that cross rows.
#ifndef WCET_RENDER_LAYOUTMODEL_H
#define WCET_RENDER_LAYOUTMODEL_H

#include "bytebuffer.h"
#include "decimaldigits.h"
#include "freedaside.h"
#include "measuredtexts.h"
#include "objectindex.h"
#include "objectstretches.h"
#include "pointerindex.h"
#include "renderlayout.h"
#include "style.h"
#include "tcf.h"

#include <mutex>
#include <unordered_map>
#include <vector>

class TDFInstance;
class TDFMessage;
class TDFNote;
class TDFObject;
class TDFThreadInfo;

/// Appends a number without making a string of it first.
inline void appendLayoutNumber(ByteBuffer& out, unsigned long long value)
{
    const int count = decimalDigitCount(value);
    out.commit(writeDecimalDigits(out.room(size_t(count)), value, count));
}

struct RenderLayout::Model {
    /// The walk over the trace is shared among up to `jobs` threads.
    Model(TDF& reader, const TextMeasurer& measurer, const RenderOptions& options, int jobs = 1);

    /// One lifeline: an instance, the world or the others.
    struct Column {
        TDFInstance* instance = nullptr;
        bool world = false, others = false;
        QString name;
        const Style* style = nullptr;
        int object = -1; ///< the instance's index, -1 for world and others
        double x = 0, head_width = 0;
        double name_width = 0; ///< of `name` in `style`
        int begin_row = -1; ///< row of the creating message; -1: alive from the top
        int end_row = -1; ///< row of the deletion; -1: alive to the end
        bool deleted = false; ///< `end_row` is a deletion (drawn with an X)
        bool initial_active = false; ///< activity before the first row
        std::vector<int> toggles; ///< rows at which the activity flips, ascending
    };
    struct Row {
        /// Left unset: the walk makes room for a row per object at once,
        /// and fills only those drawn.
        Row() { }
        Row(TDFObject* object, int index, int from, int to)
            : object(object)
            , index(index)
            , from(from)
            , to(to)
        {
        }

        TDFObject* object;
        int index;
        /// The columns of a message's (or a return's call's) sender and
        /// target as `columnFor` gives them, found once for every pass that
        /// needs them; -1 in rows of other objects.
        int from, to;
        /// The widths of the row's label (a message's, return's, action's,
        /// synchronisation's or trigger's text, a note's of its own row) and
        /// of its object's note: measured once while the trace is walked,
        /// so that pages laid out on several threads never measure.
        float label_width, note_width;
    };
    /// An activation bar or a loop frame: rows `begin_row` to `end_row`
    /// (-1: to the last row).
    struct Span {
        int column;
        int level;
        int begin_row;
        int end_row;
        TDFObject* object;
    };
    struct ThreadSpan {
        int lane;
        int begin_row;
        int end_row; ///< the first row of the next state, -1 for none
        TDFThreadInfo* info;
        double label_width; ///< of `threadLabel(info)`
    };
    /// The rows of one stretch of the list, found on a thread of its own:
    /// each with the numbers in `texts` of its label and note, measured
    /// afterwards on the calling thread, and what the passes after the walk
    /// need of it, so that they read no object.
    struct RowStretch {
        /// What a row opens or closes.
        enum Span : unsigned char { NO_SPAN, OPENS_BAR, CLOSES_BAR, OPENS_FRAME, CLOSES_FRAME };
        /// What a row's label asks of the gaps between columns.
        enum Gap : unsigned char { NO_GAP, SELF_CALL_GAP, MESSAGE_GAP, CREATION_GAP, RETURN_GAP, ACTION_GAP };
        struct Facts {
            unsigned label, note;
            unsigned long long time;
            TDFObject* span_object; ///< the call or loop start opened or closed
            Span span;
            Gap gap;
            int action_column; ///< of an action's instance
        };
        Row* rows = nullptr; ///< room for a row per object of the stretch
        Facts* facts = nullptr; ///< per row
        size_t count = 0; ///< the rows found
        /// The numbers of the labels of the loops begun in the stretch, in row order.
        std::vector<unsigned> frame_labels;
        MeasuredTexts texts;
        std::vector<float> widths; ///< of `texts`, by number
    };
    /// The measures of a style's font.
    struct Metrics {
        double ascent, descent;
    };

    // Styles and measures.
    const Style* slot(TCF::Object object) const;
    /// The object's own style, else the slot's.
    const Style* styleOf(TDFObject* object, TCF::Object fallback) const;
    /// The measured width, rounded up; kept per style and text. Only for the
    /// walk over the trace: pages use the widths it kept.
    double width(const QString& text, const Style* style) const;
    /// A style's ascent and descent, measured once; safe to ask from the
    /// threads laying out pages (the first asking measures, under a lock).
    const Metrics& metrics(const Style* style) const;
    double lineHeight(const Style* style) const;
    /// The list index of an object (-1 for null or an object in no list).
    int indexOf(const TDFObject* object) const { return index_of.value(object); }
    /// The same, for a caller asking about objects near one another (see `ObjectIndex::Recent`).
    int indexOf(const TDFObject* object, ObjectIndex::Recent& recent) const
    {
        return index_of.value(object, recent);
    }
    /// The column an end of a message (or a participant) is drawn at: its
    /// own, the others', the world's or -1 for the diagram's left edge.
    int columnFor(TDFInstance* instance) const;
    /// The x of a column, or of the left edge for -1.
    double columnX(int column) const;
    /// Whether a message is drawn: not when both ends fall into the others.
    bool messageDrawn(TDFMessage* message) const;
    /// The same for a message whose ends are drawn at columns `from` and `to`.
    bool endsDrawn(int from, int to) const;
    /// A message's label: its name, else its static message's name.
    const QString& messageLabel(TDFMessage* message) const;
    /// The text of a trigger's mark ("trigger start", "trigger stop", "trigger").
    static QString triggerLabel(int type);
    /// A note's style: its own, else the slot of notes of its owner's kind.
    const Style* noteStyle(TDFNote* note) const;
    /// Whether an object gets a row of its own.
    bool drawsRow(TDFObject* object) const;
    /// The row of an object, or -1 when it has none.
    int rowOf(const TDFObject* object) const;
    /// The row where the objects at or after `index` begin.
    int rowAtOrAfter(int index) const;
    /// Appends the tooltip of a drawn object: its index, kind and main
    /// fields. `index` is the object's index when the caller knows it, else
    /// -2; `recent` serves the look-ups of the indexes it shows.
    void appendTitle(ByteBuffer& out, TDFObject* object, int index, ObjectIndex::Recent& recent) const;
    /// What an object's const `name()` gives, read where it lies: a copy
    /// would count a reference to a string that many objects share (a
    /// static text's name), which the threads laying out pages would then
    /// take turns at.
    static const QString& nameOf(TDFObject* object);
    /// What an object's `link()` gives, read where it lies as `nameOf` reads
    /// the name: its own link, else its static object's, made before the
    /// pages are laid out. A static object whose link is not made (it has
    /// none) is asked as `link()` asks it, into `made`.
    static const QString& linkOf(TDFObject* object, QString& made);
    /// The library's name of an object kind.
    const QByteArray& kindName(int type) const;
    /// A loop frame's label: its loop's name and iterations.
    QString frameLabel(TDFObject* loopStart) const;
    /// Appends a row's time as the reader's `strTime` writes it.
    void appendTimeText(TextBuffer& out, unsigned long long time) const;
    /// A row's time as the reader's `strTime` writes it.
    QString timeText(unsigned long long time) const;
    /// The state text shown for a thread-state change.
    QString threadLabel(TDFThreadInfo* info) const;

    TDF& reader;
    const TextMeasurer& measurer;
    RenderOptions options;
    TCF* tcf = nullptr;
    Style fallback { "default", 0 };

    std::vector<Column> columns;
    PointerIndex<TDFInstance> column_of;
    int world_column = -1, others_column = -1;
    std::vector<Row> rows;
    /// With rows placed by time, the y of each from the first row; empty
    /// when they are a row's height apart.
    std::vector<double> time_ys;
    /// The y of row `r` from the first row, before the page's offset.
    double rowOffset(int r) const { return time_ys.empty() ? r * row_height : time_ys[size_t(r)]; }
    ObjectIndex index_of;
    std::vector<Span> bars, frames;
    std::vector<ThreadSpan> thread_spans;
    /// Per frame, its label's width; and the outermost frame's right edge:
    /// past the last column, and far enough right for every frame's label.
    std::vector<double> frame_label_widths;
    double frames_right = 0;
    /// Per page, the indexes of the spans begun on an earlier page that reach
    /// into it: a page is laid out without walking the spans of the pages before.
    std::vector<std::vector<int>> carried_bars, carried_frames, carried_thread_spans;
    int lane_count = 0;

    // Geometry shared by every page.
    double margin = 10;
    double row_height = 30;
    double head_height = 24;
    double gutter_right = 0; ///< right edge of the time gutter
    double time_width = 0; ///< of the widest time label
    double lane_left = 0, lane_width = 0;
    double edge_x = 0; ///< left edge of the columns, where world-less messages start
    double rows_top = 0; ///< page y of a page's first row

private:
    /// Finds the columns, rows and spans on a team of up to `jobs` threads.
    void walk(int jobs);
    /// Finds the columns, which it does not measure: it may run on another
    /// thread than the one that measures.
    void collectColumns(ThreadTeam& team);
    /// Loads the font of every style, measuring each once.
    void loadFonts() const;
    /// Measures the columns' names.
    void measureColumns();
    void collectRows(ThreadTeam& team);
    void placeColumns();
    void placeRows();
    void collectSpans();
    void placeFrames();
    void prepareTimeText();
    void prepareKindNames();

    void collectStretchRows(const ObjectStretch& stretch, RowStretch& found) const;
    /// What a drawn row of `object` (with `call` the message of a message
    /// or return, drawn from column `a` to `b`) needs of the later passes;
    /// the label of a loop it begins is numbered in `found` too.
    RowStretch::Facts rowFacts(TDFObject* object, TDFMessage* call, int a, int b, RowStretch& found) const;
    /// The rows of the stretches, their labels measured, one after another.
    void takeRows(ThreadTeam& team, std::vector<RowStretch>& stretches);
    /// The number in `texts` of the note an object has in the list, 0 for none.
    unsigned noteText(TDFObject* owner, MeasuredTexts& texts) const;
    /// Widens the gaps between columns a < b (with -1 the edge) until they are `need` apart.
    void widen(int a, int b, double need);
    /// Widens the gaps as a row's labels ask.
    void widenFor(const Row& row, const RowStretch::Facts& facts);
    /// The number in `texts` of a row's label (see `Row::label_width`).
    unsigned labelText(TDFObject* object, MeasuredTexts& texts) const;

    /// The list cut for the threads that walk it.
    std::vector<ObjectStretch> stretches_;
    /// The texts measured, and their widths by number.
    mutable MeasuredTexts measured_;
    mutable std::vector<double> widths_ { 0 };
    std::vector<QByteArray> kind_names_;
    /// On cache lines of their own: the threads laying out pages take the
    /// lock, and read the members around it at every title and time label.
    alignas(64) mutable std::mutex metrics_lock_;
    mutable std::unordered_map<const Style*, Metrics> metrics_;
    /// Without a time format that applies, the text around the time's number.
    alignas(64) bool time_plain_ = false;
    QString time_prefix_, time_suffix_;
    /// The thread-state changes of the list (those of a thread), with their
    /// indexes, in list order: found in the walk that finds the instances,
    /// so that the lanes and bands need no walk of their own over every object.
    struct ThreadInfoAt {
        TDFThreadInfo* info;
        int index;
    };
    std::vector<ThreadInfoAt> thread_infos_;
    /// Per column, the room between it and the column before it (the edge for the first).
    std::vector<double> gaps_;
    /// Per pair of columns a < b (from -1, the edge), the greatest need
    /// `widen` met between them; 0 for none.
    std::vector<double> met_;
    /// Frees the walk's temporaries while the pages are laid out.
    FreedAside freed_aside_;
};

#endif
