// RenderLayout's walk over the whole trace: columns, rows, their places and the spans across rows.
#include "layoutmodel.h"

#include "pagesahead.h"
#include "tdf.h"
#include "tdfmodel.h"
#include "textmeasurer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Room left and right of a label between two lifelines, and the smallest gap.
const double LABEL_PADDING = 16;
const double MINIMUM_GAP = 60;
// Width of a self-call's loop, beside which its label starts.
const double SELF_CALL_WIDTH = 24;
// The walk's stretches a thread: a thread the system is late to wake finds
// its share taken by the others.
const int STRETCHES_A_THREAD = 4;

// An empty list selects everything. Otherwise an entry matches by decimal id or by exact name, so
// "12" picks both the instance with id 12 and one named "12".
bool selected(TDFInstance* instance, const QStringList& wanted)
{
    if (wanted.isEmpty())
        return true;
    return wanted.contains(QString::number(instance->id_)) || wanted.contains(instance->name());
}

// Pages of `pageSize` rows for `rowCount` rows, at least one; no sum that
// could pass the largest int (a page size may be that large).
int pageCountOf(int rowCount, int pageSize) { return rowCount == 0 ? 1 : (rowCount - 1) / pageSize + 1; }

// Per page, the spans (sorted by their first rows) begun on an earlier page
// whose last row, `lastRow(span)` (-1: the trace's last), is on it or later.
template <typename Span, typename LastRow>
std::vector<std::vector<int>> carriedSpans(
    const std::vector<Span>& spans, int rowCount, int pageSize, LastRow lastRow)
{
    std::vector<std::vector<int>> carried(size_t(pageCountOf(rowCount, pageSize)));
    // The page the span before began on, and the row after it: most spans
    // begin on the same page and end on it, told without a division.
    int page = 0;
    long long pageEnd = pageSize;
    for (size_t i = 0; i < spans.size(); ++i) {
        const int begin = spans[i].begin_row;
        if (begin >= pageEnd || begin < pageEnd - pageSize) {
            page = begin / pageSize;
            pageEnd = (page + 1ll) * pageSize;
        }
        const int end = lastRow(spans[i]);
        const int last = end < 0 ? rowCount - 1 : end;
        if (last < pageEnd)
            continue;
        for (int later = page + 1; later <= last / pageSize; ++later)
            carried[size_t(later)].push_back(int(i));
    }
    return carried;
}

typedef RenderLayout::Model Model;

// A static object makes its source link when first asked and keeps it:
// every object is asked once before the pages are laid out, so that the
// threads laying them out, which show every object's link, only read it.
// Asked on a thread of its own while the walk goes on, which reads no link
// (and no member a link is made of); the destructor waits for it.
class LinksAhead {
public:
    explicit LinksAhead(const TDFObjectList& objects)
        : thread_([&objects] {
            objects.forEach([](TDFObject* object) {
                if (object->link_.isNull())
                    object->link();
            });
        })
    {
    }
    ~LinksAhead() { thread_.join(); }
    LinksAhead(const LinksAhead&) = delete;
    LinksAhead& operator=(const LinksAhead&) = delete;

private:
    std::thread thread_;
};

// The width of the time gutter, from the times of the rows in turn. The
// widest time is the longest one: the pinned fonts' digits are all as wide,
// and measuring every row's time took a good part of the layout. Taking the
// times measures nothing, so that it may run on any thread; `width`
// measures, on the thread the fonts are asked from.
class TimeWidth {
public:
    explicit TimeWidth(const Model& model)
        : m(model)
        , plain_(model.reader.time_format_.isEmpty())
        , style_(model.slot(TCF::TIME))
    {
    }
    void add(unsigned long long time)
    {
        if (plain_) {
            // Plain numbers: the greatest time is the longest, measured at the end.
            greatest_ = std::max(greatest_, time);
        } else if (!any_ || time != last_) {
            keep(time);
        }
        any_ = true;
        last_ = time;
    }
    double width()
    {
        if (plain_ && any_)
            keep(greatest_);
        double width = 0;
        for (const QString& text : longer_)
            width = std::max(width, m.width(text, style_));
        return width;
    }

private:
    // Keeps the text of a time longer than every one before.
    void keep(unsigned long long time)
    {
        const QString text = m.timeText(time);
        if (text.size() > longest_) {
            longest_ = text.size();
            longer_.push_back(text);
        }
    }

    const Model& m;
    const bool plain_;
    const Style* const style_;
    bool any_ = false;
    unsigned long long greatest_ = 0, last_ = 0;
    int longest_ = 0;
    std::vector<QString> longer_;
};

// The activation bars (calls running in an instance) and loop frames, from
// the rows in turn: a call opens a bar on its target, its return closes it,
// and a loop's start and end open and close its frame.
class SpanReplay {
public:
    explicit SpanReplay(Model& model)
        : m(model)
        , open_(model.columns.size())
    {
    }
    /// Replays row `r`, drawn at column `c` (a call's or return's target).
    void add(const Model::RowStretch::Facts& facts, int c, int r)
    {
        switch (facts.span) {
        case Model::RowStretch::OPENS_BAR:
            m.bars.push_back({ c, int(open_[c].size()), r, -1, facts.span_object });
            open_[c].push_back(m.bars.size() - 1);
            return;
        case Model::RowStretch::CLOSES_BAR:
            close(open_[c], m.bars, facts.span_object, r);
            return;
        case Model::RowStretch::OPENS_FRAME:
            m.frames.push_back({ -1, int(loops_.size()), r, -1, facts.span_object });
            loops_.push_back(m.frames.size() - 1);
            return;
        case Model::RowStretch::CLOSES_FRAME:
            close(loops_, m.frames, facts.span_object, r);
            return;
        default:
            return;
        }
    }

private:
    // Ends at row `r` the innermost open span of `object`.
    static void close(
        std::vector<size_t>& open, std::vector<Model::Span>& spans, const TDFObject* object, int r)
    {
        for (size_t k = open.size(); k-- > 0;)
            if (spans[open[k]].object == object) {
                spans[open[k]].end_row = r;
                open.erase(open.begin() + k);
                return;
            }
    }

    Model& m;
    std::vector<std::vector<size_t>> open_; ///< per column, its open bars
    std::vector<size_t> loops_; ///< the open frames
};

} // namespace

RenderLayout::Model::Model(TDF& reader, const TextMeasurer& measurer, const RenderOptions& options, int jobs)
    : reader(reader)
    , measurer(measurer)
    , options(options)
    , tcf(reader.tcf_)
    , index_of(reader.objects_)
    , stretches_(objectStretches(index_of, reader.objects_.count, jobs, STRETCHES_A_THREAD))
{
    if (this->options.page_size < 1)
        this->options.page_size = 1;
    walk(jobs);
    freed_aside_.freeKept();
}

void RenderLayout::Model::walk(int jobs)
{
    // The threads that share the walk are made, and find the columns, from
    // a thread of their own while this one, the one that measures, loads
    // the fonts: the first measure in a font loads it, a good part of the
    // measuring.
    std::unique_ptr<ThreadTeam> team;
    std::thread finding([&] {
        team.reset(new ThreadTeam(std::min(size_t(std::max(1, jobs)), stretches_.size())));
        collectColumns(*team);
    });
    LinksAhead links(reader.objects_);
    prepareTimeText();
    prepareKindNames();
    loadFonts();
    finding.join();
    collectRows(*team);
    placeColumns();
    placeRows();
    collectSpans();
    placeFrames();
    // Its threads, idle now, are ended while the pages are laid out.
    freed_aside_.keep(std::move(team));
}

// Ends at the fallback style when there is no configuration or no default for the slot, so callers
// can dereference the result without a check.
const Style* RenderLayout::Model::slot(TCF::Object object) const
{
    const Style* style = tcf ? tcf->defaultStyle(object) : nullptr;
    return style ? style : &fallback;
}

const Style* RenderLayout::Model::styleOf(TDFObject* object, TCF::Object fallbackSlot) const
{
    const Style* own = object ? object->style() : nullptr;
    return own ? own : slot(fallbackSlot);
}

double RenderLayout::Model::width(const QString& text, const Style* style) const
{
    const unsigned number = measured_.number(text, style);
    if (number == widths_.size())
        widths_.push_back(std::ceil(measurer.width(measured_.text(number), *style)));
    return widths_[number];
}

const RenderLayout::Model::Metrics& RenderLayout::Model::metrics(const Style* style) const
{
    // The map's entries stay where they are while it grows.
    std::lock_guard<std::mutex> lock(metrics_lock_);
    auto [known, added] = metrics_.try_emplace(style, Metrics { 0, 0 });
    if (added)
        known->second = { measurer.ascent(*style), measurer.descent(*style) };
    return known->second;
}

double RenderLayout::Model::lineHeight(const Style* style) const
{
    const Metrics& font = metrics(style);
    return std::ceil(font.ascent + font.descent);
}

const Style* RenderLayout::Model::noteStyle(TDFNote* note) const
{
    TDFObject* owner = note->owner_;
    return styleOf(note, !owner || owner->toInstance() ? TCF::INSTANCE_NOTE : TCF::MESSAGE_NOTE);
}

QString RenderLayout::Model::triggerLabel(int type)
{
    switch (type) {
    case TDF_TRIGGER_START:
        return QStringLiteral("trigger start");
    case TDF_TRIGGER_STOP:
        return QStringLiteral("trigger stop");
    default:
        return QStringLiteral("trigger");
    }
}

unsigned RenderLayout::Model::noteText(TDFObject* owner, MeasuredTexts& texts) const
{
    TDFNote* note = owner->note_;
    return note && indexOf(note) >= 0 ? texts.number(note->name(), noteStyle(note)) : 0;
}

unsigned RenderLayout::Model::labelText(TDFObject* object, MeasuredTexts& texts) const
{
    switch (object->type_) {
    case TDF_MESSAGE:
        return texts.number(messageLabel(object->toMessage()), styleOf(object, TCF::MESSAGE_BODY));
    case TDF_RETURN:
        return texts.number(object->name(), styleOf(object, TCF::MESSAGE_RETURN));
    case TDF_ACTION:
        return texts.number(object->name(), styleOf(object, TCF::ACTION));
    case TDF_SYNCHRONISATION:
        return texts.number(object->name(), styleOf(object, TCF::SYNCHRONISATION));
    case TDF_NOTE:
        return texts.number(object->name(), noteStyle(object->toNote()));
    case TDF_TRIGGER_START:
    case TDF_TRIGGER_STOP:
    case TDF_EXTERNAL_TRIGGER:
        return texts.number(triggerLabel(object->type_), slot(TCF::ACTION));
    default:
        return 0;
    }
}

// A null instance stands for the world, and an instance without a column of its own falls to
// "others". Either result may be negative when that column does not exist, so callers check before
// indexing `columns`.
int RenderLayout::Model::columnFor(TDFInstance* instance) const
{
    if (!instance)
        return world_column;
    const int column = column_of.value(instance);
    return column >= 0 ? column : others_column;
}

double RenderLayout::Model::columnX(int column) const { return column < 0 ? edge_x : columns[column].x; }

bool RenderLayout::Model::messageDrawn(TDFMessage* message) const
{
    return endsDrawn(columnFor(message->from_), columnFor(message->to_));
}

bool RenderLayout::Model::endsDrawn(int from, int to) const
{
    return !(from == to && (from < 0 || from == others_column));
}

// Binary search, which relies on rows being stored in ascending object index. With rows of indexes
// 3, 7 and 9, a wanted 5 gives row 1 and a wanted 10 gives 3, one past the last row.
int RenderLayout::Model::rowAtOrAfter(int index) const
{
    auto found = std::lower_bound(
        rows.begin(), rows.end(), index, [](const Row& row, int wanted) { return row.index < wanted; });
    return int(found - rows.begin());
}

// Unlike rowAtOrAfter(), this accepts only an exact hit: an object that has no row of its own
// gives -1.
int RenderLayout::Model::rowOf(const TDFObject* object) const
{
    const int index = indexOf(object);
    if (index < 0)
        return -1;
    const int row = rowAtOrAfter(index);
    return row < int(rows.size()) && rows[row].index == index ? row : -1;
}

QString RenderLayout::Model::threadLabel(TDFThreadInfo* info) const
{
    // Put together rather than by arg(), which would also replace a marker
    // such as "%1" inside the state's name.
    QString state = info->state_ ? info->state_->name() : QString();
    if (state.isEmpty())
        state = QString::number(info->state_id_);
    return state + QLatin1Char(' ') + QString::number(info->priority_);
}

void RenderLayout::Model::collectColumns(ThreadTeam& team)
{
    const long from = options.from, to = options.to;
    auto inRange = [&](long index) { return (from < 0 || index >= from) && (to < 0 || index <= to); };
    // Without a selection every instance has its column: no message goes to the others.
    const bool selection = !options.instances.isEmpty();
    // What each stretch of the list holds, found on threads at once, then
    // put together in list order.
    struct Found {
        std::vector<std::pair<TDFInstance*, int>> instances;
        std::vector<ThreadInfoAt> thread_infos;
        bool worldMessage = false, othersMessage = false;
        size_t messages = 0, loops = 0;
    };
    std::vector<Found> found(stretches_.size());
    team.run(found.size(), [&](size_t k) {
        Found& f = found[k];
        stretches_[k].forEach([&](TDFObject* object, int index) {
            if (TDFInstance* instance = object->toInstance())
                f.instances.emplace_back(instance, index);
            else if (TDFThreadInfo* info = object->toThreadInfo(); info && info->thread_)
                f.thread_infos.push_back({ info, index });
            else if (TDFMessage* message = object->toMessage(); message && inRange(index)) {
                ++f.messages;
                f.worldMessage = f.worldMessage || !message->from_ || !message->to_;
                if (selection && !f.othersMessage)
                    for (TDFInstance* end : { message->from_, message->to_ })
                        f.othersMessage = f.othersMessage || (end && !selected(end, options.instances));
            } else if (object->type_ == TDF_LOOP_START && inRange(index)) {
                ++f.loops;
            }
        });
    });
    std::vector<std::pair<TDFInstance*, int>> instances;
    bool worldMessage = false, othersMessage = false;
    size_t messages = 0, loops = 0;
    for (const Found& f : found) {
        instances.insert(instances.end(), f.instances.begin(), f.instances.end());
        thread_infos_.insert(thread_infos_.end(), f.thread_infos.begin(), f.thread_infos.end());
        worldMessage = worldMessage || f.worldMessage;
        othersMessage = othersMessage || f.othersMessage;
        messages += f.messages;
        loops += f.loops;
    }
    // At most a bar a message and a frame a loop: never moved while they grow.
    bars.reserve(messages);
    frames.reserve(loops);

    if (worldMessage && tcf && tcf->displayWorldActor()) {
        Column world;
        world.world = true;
        world.name = "world";
        world.style = slot(TCF::WORLD);
        world_column = 0;
        columns.push_back(world);
    }
    for (auto& [instance, at] : instances) {
        // An instance is drawn when its life meets the selected range.
        const int end = indexOf(instance->deleter_);
        const bool alive = (to < 0 || at <= to) && (from < 0 || end < 0 || end >= from);
        if (!alive || !selected(instance, options.instances))
            continue;
        Column column;
        column.instance = instance;
        column.name = instance->name();
        column.style = styleOf(instance, TCF::INSTANCE_TITLE);
        column.object = at;
        column_of.insert(instance, int(columns.size()));
        columns.push_back(column);
    }
    if (othersMessage) {
        Column others;
        others.others = true;
        others.name = "others";
        others.style = slot(TCF::INSTANCE_TITLE);
        others_column = int(columns.size());
        columns.push_back(others);
    }
}

void RenderLayout::Model::loadFonts() const
{
    if (tcf)
        tcf->styles().forEach([&](Style* style) { metrics(style); });
    metrics(&fallback);
}

void RenderLayout::Model::measureColumns()
{
    for (Column& column : columns) {
        column.name_width = width(column.name, column.style);
        column.head_width = column.name_width + 16;
    }
}

const QString& RenderLayout::Model::messageLabel(TDFMessage* message) const
{
    // The strings themselves (a message's name is its `name_`): most calls
    // share their static message's name, and copying it on every row made
    // the page threads take turns at its reference count.
    const QString& name = message->name_;
    return name.isNull() && message->model_ ? message->model_->name_ : name;
}

// Tells whether an object gets a row of its own. A return follows its message, and a deletion
// needs its instance to have a column. collectRows() relies on this: a return that passes has a
// non-null message.
bool RenderLayout::Model::drawsRow(TDFObject* object) const
{
    switch (object->type_) {
    case TDF_MESSAGE:
        return messageDrawn(object->toMessage());
    case TDF_RETURN: {
        TDFMessage* message = object->toMessageReturn()->message_;
        return message && messageDrawn(message);
    }
    case TDF_INSTANCE_DELETE: {
        TDFInstance* instance = static_cast<TDFInstanceDelete*>(object)->instance_;
        return column_of.contains(instance);
    }
    case TDF_NOTE:
    case TDF_GLYPH: {
        // Drawn beside its owner's row; alone only when the owner has none.
        TDFObject* owner = object->type_ == TDF_NOTE ? object->toNote()->owner_ : object->toGlyph()->owner_;
        // The recursion follows the chain of owners. A note on a drawn message gets no row, while
        // a note on that note does, since its owner has none.
        return !owner || !drawsRow(owner);
    }
    case TDF_INSTANCE_DELETE_ALL:
    case TDF_LOOP_START:
    case TDF_LOOP_END:
    case TDF_SYNCHRONISATION:
    case TDF_ACTION:
    case TDF_TRIGGER_START:
    case TDF_TRIGGER_STOP:
    case TDF_EXTERNAL_TRIGGER:
        return true;
    default:
        return false;
    }
}

void RenderLayout::Model::collectStretchRows(const ObjectStretch& stretch, RowStretch& found) const
{
    const long from = options.from, to = options.to;
    stretch.forEach([&](TDFObject* object, int at) {
        if ((from >= 0 && at < from) || (to >= 0 && at > to))
            return;
        // A message's or return's ends, looked up once here for every pass.
        TDFMessage* const call = object->type_ == TDF_RETURN ? object->toMessageReturn()->message_
            : object->type_ == TDF_MESSAGE                   ? object->toMessage()
                                                             : nullptr;
        int a = -1, b = -1;
        if (call) {
            a = columnFor(call->from_);
            b = columnFor(call->to_);
            if (!endsDrawn(a, b))
                return;
        } else if (!drawsRow(object)) {
            return;
        }
        found.rows[found.count] = Row(object, at, a, b);
        found.facts[found.count++] = rowFacts(object, call, a, b, found);
    });
}

RenderLayout::Model::RowStretch::Facts RenderLayout::Model::rowFacts(
    TDFObject* object, TDFMessage* call, int a, int b, RowStretch& found) const
{
    MeasuredTexts& texts = found.texts;
    RowStretch::Facts facts { labelText(object, texts), noteText(object, texts), object->time_, nullptr,
        RowStretch::NO_SPAN, RowStretch::NO_GAP, -1 };
    // A call opens a bar on its target, its return closes it; a loop's
    // start and end open and close its frame.
    switch (object->type_) {
    case TDF_MESSAGE:
        if (b >= 0 && columns[b].instance && call->to_->hasActivation()) {
            facts.span = RowStretch::OPENS_BAR;
            facts.span_object = call;
        }
        if (a == b) {
            facts.gap = RowStretch::SELF_CALL_GAP;
        } else {
            const bool creates = call->to_ && call->to_->creator_ == call && b == columnFor(call->to_);
            facts.gap = creates && b >= 0 ? RowStretch::CREATION_GAP : RowStretch::MESSAGE_GAP;
        }
        break;
    case TDF_RETURN:
        if (b >= 0) {
            facts.span = RowStretch::CLOSES_BAR;
            facts.span_object = call;
        }
        if (a != b)
            facts.gap = RowStretch::RETURN_GAP;
        break;
    case TDF_LOOP_START:
        facts.span = RowStretch::OPENS_FRAME;
        facts.span_object = object;
        found.frame_labels.push_back(texts.number(frameLabel(object), styleOf(object, TCF::LOOP_START)));
        break;
    case TDF_LOOP_END:
        facts.span = RowStretch::CLOSES_FRAME;
        facts.span_object = object->toLoopEnd()->loop_start_;
        break;
    case TDF_ACTION:
        facts.gap = RowStretch::ACTION_GAP;
        facts.action_column = columnFor(object->toAction()->instance_);
        break;
    default:
        break;
    }
    return facts;
}

void RenderLayout::Model::takeRows(ThreadTeam& team, std::vector<RowStretch>& stretches)
{
    // Measured here, where the fonts are asked from one thread only.
    for (RowStretch& stretch : stretches) {
        stretch.widths.assign(stretch.texts.count(), 0);
        for (unsigned number = 1; number < stretch.widths.size(); ++number)
            stretch.widths[number] = float(width(stretch.texts.text(number), stretch.texts.style(number)));
    }
    team.run(stretches.size(), [&](size_t k) {
        RowStretch& stretch = stretches[k];
        for (size_t i = 0; i < stretch.count; ++i) {
            stretch.rows[i].label_width = stretch.widths[stretch.facts[i].label];
            stretch.rows[i].note_width = stretch.widths[stretch.facts[i].note];
        }
    });
    // Each stretch's rows moved down to follow the ones before, in memory
    // already in use: copies into fresh memory took longer.
    Row* end = rows.data();
    for (const RowStretch& stretch : stretches)
        end = stretch.rows == end ? end + stretch.count
                                  : std::copy(stretch.rows, stretch.rows + stretch.count, end);
    rows.resize(size_t(end - rows.data()));
}

void RenderLayout::Model::collectRows(ThreadTeam& team)
{
    // The drawn rows of each stretch found on threads at once; their labels
    // measured here, where the fonts are asked from one thread only.
    // Into room for a row per object, made at once (many threads growing
    // blocks of their own would take turns at the system's memory map):
    // each stretch's rows from the place of its first object. At most one
    // row an object: the rows are never copied while they grow, and the
    // room never drawn costs nothing.
    rows.resize(size_t(reader.objects_.count));
    std::unique_ptr<RowStretch::Facts[]> facts(new RowStretch::Facts[rows.size()]);
    // A walk on one thread would wait for every fresh page of that room:
    // they are given meanwhile from threads of their own. Threads walking
    // at once share the waits, and would only wait longer for the memory
    // map those threads hold.
    std::unique_ptr<PagesAhead> rowPages, factPages;
    if (team.size() == 1) {
        rowPages.reset(new PagesAhead(rows.data(), rows.size() * sizeof(Row)));
        factPages.reset(new PagesAhead(facts.get(), rows.size() * sizeof(RowStretch::Facts)));
    }
    std::vector<RowStretch> stretches(stretches_.size());
    // Meanwhile this thread measures the columns' names: finding the rows
    // needs their columns, not their widths.
    team.run(
        stretches.size(), [&] { measureColumns(); },
        [&](size_t k) {
            stretches[k].rows = rows.data() + stretches_[k].index;
            stretches[k].facts = facts.get() + stretches_[k].index;
            collectStretchRows(stretches_[k], stretches[k]);
        });
    // Gaps: gaps_[k] lies between column k - 1 (the edge for k = 0) and
    // column k, as wide as their heads need; the rows' labels widen them.
    gaps_.assign(columns.size(), MINIMUM_GAP);
    met_.assign((columns.size() + 1) * (columns.size() + 1), 0);
    for (size_t k = 0; k < columns.size(); ++k) {
        const double left = k == 0 ? 0 : columns[k - 1].head_width / 2;
        gaps_[k] = std::max(MINIMUM_GAP, left + columns[k].head_width / 2 + 12);
    }
    takeRows(team, stretches);
    std::unique_ptr<PagesAhead> barPages(new PagesAhead(bars.data(), bars.capacity() * sizeof(Span)));

    // What the later passes need of the rows (their times, their bars and
    // frames, the gaps their labels ask for) goes in row order: three
    // passes independent of each other, at once.
    TimeWidth times(*this);
    SpanReplay spans(*this);
    frame_label_widths.reserve(frames.capacity());
    team.run(3, [&](size_t pass) {
        size_t r = 0;
        for (const RowStretch& stretch : stretches) {
            auto loopLabel = stretch.frame_labels.begin();
            for (size_t i = 0; i < stretch.count; ++i, ++r) {
                const RowStretch::Facts& row = stretch.facts[i];
                if (pass == 0) {
                    times.add(row.time);
                } else if (pass == 1) {
                    spans.add(row, rows[r].to, int(r));
                    if (row.span == RowStretch::OPENS_FRAME)
                        frame_label_widths.push_back(stretch.widths[*loopLabel++]);
                } else {
                    widenFor(rows[r], row);
                }
            }
        }
    });
    time_width = times.width();
    // Long to free (the stretches' texts, the facts' pages), no longer read:
    // freed once the walk is done.
    freed_aside_.keep(std::move(stretches));
    freed_aside_.keep(std::move(facts));
    freed_aside_.keep(std::move(rowPages));
    freed_aside_.keep(std::move(factPages));
    freed_aside_.keep(std::move(barPages));
}

void RenderLayout::Model::widenFor(const Row& row, const RowStretch::Facts& facts)
{
    const int a = row.from, b = row.to;
    const double text = row.label_width;
    switch (facts.gap) {
    case RowStretch::SELF_CALL_GAP:
        widen(a, a + 1, SELF_CALL_WIDTH + text + LABEL_PADDING);
        return;
    case RowStretch::MESSAGE_GAP:
    case RowStretch::RETURN_GAP:
        widen(std::min(a, b), std::max(a, b), text + LABEL_PADDING);
        return;
    case RowStretch::CREATION_GAP: {
        // The arrow ends at the new instance's head.
        double need = text + LABEL_PADDING;
        need += columns[b].head_width / 2;
        widen(std::min(a, b), std::max(a, b), need);
        return;
    }
    case RowStretch::ACTION_GAP: {
        const int column = facts.action_column;
        const double half = text / 2 + 6 + LABEL_PADDING / 2;
        if (column < 0) {
            widen(-1, 0, 2 * half);
        } else {
            widen(column - 1, column, half);
            widen(column, column + 1, half);
        }
        return;
    }
    default:
        return;
    }
}

void RenderLayout::Model::placeColumns()
{
    // The time gutter, then one lane per thread, then the columns.
    const Style* time = slot(TCF::TIME);
    gutter_right = margin + (time_width > 0 ? time_width + 8 : 0);

    double laneText = 0;
    std::unordered_map<const TDFThread*, int> lanes;
    for (const ThreadInfoAt& at : thread_infos_) {
        if (lanes.emplace(at.info->thread_, int(lanes.size())).second)
            ++lane_count;
        laneText = std::max(laneText, width(threadLabel(at.info), time));
    }
    lane_left = gutter_right + 4;
    lane_width = lane_count ? std::max(12.0, laneText + 6) : 0;
    edge_x = lane_left + lane_count * lane_width + 24;

    double lineTitle = 0;
    for (const Column& column : columns)
        lineTitle = std::max(lineTitle, lineHeight(column.style));
    head_height = lineTitle + 10;
    double x = edge_x;
    for (size_t k = 0; k < columns.size(); ++k) {
        x += gaps_[k];
        columns[k].x = x;
    }
}

void RenderLayout::Model::widen(int a, int b, double need)
{
    // Widening a gap never breaks a constraint met before, so meeting each
    // in turn, as the rows come, will do.
    if (b >= int(columns.size()) || b < 0)
        return;
    // Gaps only grow: a need no greater than one met before between the
    // same columns is met still. Labels repeat, so most rows stop here.
    double& met = met_[size_t(a + 1) * (columns.size() + 1) + size_t(b + 1)];
    if (need <= met)
        return;
    met = need;
    double have = 0;
    for (int k = a + 1; k <= b; ++k)
        have += gaps_[size_t(k)];
    if (have < need)
        gaps_[size_t(b)] += std::ceil(need - have);
}

void RenderLayout::Model::placeRows()
{
    double tallest = 0;
    if (tcf)
        tcf->styles().forEach([&](Style* style) { tallest = std::max(tallest, lineHeight(style)); });
    tallest = std::max(tallest, lineHeight(&fallback));
    row_height = std::max(30.0, tallest + 16);
    rows_top = margin + head_height + row_height;

    if (!options.scale_time || rows.size() < 2)
        return;
    // By time: as many pixels per time unit as make the average gap one row,
    // never closer than a row.
    const unsigned long long first = rows.front().object->time_, last = rows.back().object->time_;
    const double span = last > first ? double(last - first) : 1;
    const double scale = row_height * (rows.size() - 1) / span;
    double y = 0;
    time_ys.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        const unsigned long long time = rows[r].object->time_;
        const double wanted = time > first ? std::round(double(time - first) * scale) : 0;
        y = r == 0 ? 0 : std::max(y + row_height, wanted);
        time_ys.push_back(y);
    }
}

void RenderLayout::Model::collectSpans()
{
    // Lifetimes and activity of the columns.
    for (Column& column : columns) {
        TDFInstance* instance = column.instance;
        if (!instance)
            continue;
        column.begin_row = rowOf(instance->creator_);
        column.end_row = rowOf(instance->deleter_);
        column.deleted = column.end_row >= 0;
        column.initial_active = instance->creator_ != nullptr;
        if (!instance->activations_)
            continue;
        const int firstIndex = rows.empty() ? 0 : rows.front().index;
        for (int i = 0; i < instance->activations_->size; ++i) {
            int at = indexOf(instance->activations_->data[i]);
            if (at < 0)
                continue;
            if (at < firstIndex)
                column.initial_active = !column.initial_active;
            else
                column.toggles.push_back(rowAtOrAfter(at));
        }
    }

    // A call still running when its instance dies ends with it.
    for (Span& bar : bars)
        if (bar.end_row < 0)
            bar.end_row = columns[bar.column].end_row;

    // Thread states, from each change to the next change of the same thread.
    std::unordered_map<const TDFThread*, int> lanes;
    std::vector<int> laneSpan;
    for (const ThreadInfoAt& change : thread_infos_) {
        TDFThreadInfo* info = change.info;
        const int at = change.index;
        if ((options.to >= 0 && at > options.to) || rows.empty())
            continue;
        int lane = lanes.emplace(info->thread_, int(lanes.size())).first->second;
        if (int(laneSpan.size()) <= lane)
            laneSpan.resize(lane + 1, -1);
        const int begin = rowAtOrAfter(at);
        if (laneSpan[lane] >= 0) {
            ThreadSpan& before = thread_spans[laneSpan[lane]];
            // A state replaced before any row was drawn in it shows nothing.
            if (before.begin_row == begin) {
                before.info = info;
                continue;
            }
            before.end_row = begin;
        }
        if (begin >= int(rows.size()))
            continue;
        thread_spans.push_back({ lane, begin, -1, info, 0 });
        laneSpan[lane] = int(thread_spans.size()) - 1;
    }
    for (ThreadSpan& span : thread_spans)
        span.label_width = width(threadLabel(span.info), slot(TCF::TIME));

    const int count = int(rows.size()), size = options.page_size;
    auto lastRow = [](const Span& span) { return span.end_row; };
    carried_bars = carriedSpans(bars, count, size, lastRow);
    carried_frames = carriedSpans(frames, count, size, lastRow);
    carried_thread_spans = carriedSpans(thread_spans, count, size,
        [](const ThreadSpan& span) { return span.end_row < 0 ? -1 : span.end_row - 1; });
}

QString RenderLayout::Model::frameLabel(TDFObject* loopStart) const
{
    // Put together rather than by arg(), which would also replace a marker
    // such as "%1" inside the loop's name.
    TDFLoopStart* loop = loopStart->toLoopStart();
    return loop->name() + QLatin1String(" (") + QString::number(loop->iterations_)
        + QLatin1String(" iterations)");
}

void RenderLayout::Model::placeFrames()
{
    if (columns.empty())
        return;
    const Column& last = columns.back();
    frames_right = last.x + last.head_width / 2 + 12;
    // Frames are inset 6 a level on both sides and their labels start 4 in:
    // the outermost frame is widened until the widest label ends 4 inside its frame.
    const double left = edge_x - 12;
    for (size_t f = 0; f < frames.size(); ++f)
        frames_right = std::max(frames_right, left + frames[f].level * 12 + 4 + frame_label_widths[f] + 4);
}

RenderLayout::RenderLayout(TDF& reader, const TextMeasurer& measurer, const RenderOptions& options, int jobs)
    : model_(new Model(reader, measurer, options, jobs))
{
}

RenderLayout::~RenderLayout() = default;

int RenderLayout::rowCount() const { return int(model_->rows.size()); }

int RenderLayout::pageCount() const { return pageCountOf(rowCount(), model_->options.page_size); }
