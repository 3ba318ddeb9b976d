// RenderLayout: lays a trace's object list out as pages of a sequence diagram.
#ifndef WCET_RENDER_RENDERLAYOUT_H
#define WCET_RENDER_RENDERLAYOUT_H

#include "renderelement.h"

#include <QStringList>
#include <memory>

class TDF;
class TextMeasurer;

/// What to draw and how rows are placed.
struct RenderOptions {
    /// Rows per page; values below 1 count as 1.
    int page_size = 1000;
    /// First and last object index drawn (the dump's `#N`); -1 for no bound.
    long from = -1, to = -1;
    /// Instances given a column of their own, by id or name; empty for every
    /// instance. Messages to or from the others go to one "others" column.
    QStringList instances;
    /// Rows placed by their time (keeping a minimum gap) instead of one row
    /// height apart.
    bool scale_time = false;
};

/// The layout of one trace, made from the reader's model as it is now.
///
/// Construction walks the object list once and keeps, per drawn row, only
/// its object, index and place, plus the columns and the spans (bars,
/// frames, lifeline segments, thread states) that cross rows. Pages are
/// then produced one at a time by `layoutPage`, so that a caller can write
/// and free each page before asking for the next.
///
/// Columns: the world first when the configuration displays it and a drawn
/// message has no sender or no target; then the instances in order of
/// appearance; then, with an instance selection, the "others" column. Rows:
/// one per drawn object in list order (messages, returns, deletions, loop
/// starts and ends, synchronisations, actions, triggers; notes and glyphs
/// are drawn at their owner's row, and get one of their own only without a
/// drawn owner). Every page repeats the heads of the lifelines alive on it.
///
/// The reader, its configuration and the measurer must outlive the layout;
/// the reader must not change meanwhile (its time format is used for the
/// time labels).
class RenderLayout {
public:
    /// The walk over the trace is shared among up to `jobs` threads (a
    /// long trace's: each takes a stretch of thousands of objects); the
    /// layout is the same for any number.
    RenderLayout(TDF& reader, const TextMeasurer& measurer, const RenderOptions& options, int jobs = 1);
    ~RenderLayout();
    RenderLayout(const RenderLayout&) = delete;
    RenderLayout& operator=(const RenderLayout&) = delete;

    /// The number of pages, at least 1 (an empty trace gives one page of heads).
    int pageCount() const;
    /// The number of drawn rows over all pages.
    int rowCount() const;
    /// Lays out page `number` (from 0; clamped to the pages there are) into
    /// `page`, whose former elements are dropped.
    void layoutPage(int number, RenderPage& page) const;

    /// What the walk keeps between pages; private to the layout's sources.
    struct Model;

private:
    std::unique_ptr<Model> model_;
};

#endif
