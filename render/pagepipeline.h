// Pages laid out and prepared on worker threads, then finished one after another in page order.
#ifndef WCET_RENDER_PAGEPIPELINE_H
#define WCET_RENDER_PAGEPIPELINE_H

#include "renderelement.h"

#include <QByteArray>
#include <QString>
#include <functional>

class RenderLayout;

/// A page on its way out, with what preparing it made: whether it was
/// written, why not, or the document still to be written.
struct PipelinePage {
    RenderPage page;
    bool written = false;
    QString error;
    QByteArray document;
};

/// What `finish` needs of a page.
enum class PipelineFinish {
    /// The whole page: it is held, elements and all, until it is finished.
    PAGE,
    /// Only what `prepare` made of it (written, error) and its number and
    /// page count: a worker takes the next page into the same room at once,
    /// and no page waits for a slower one before it.
    RESULT
};

/// Lays out every page of `layout`, passes it to `prepare`, then to
/// `finish`, page after page in order on the calling thread. With `jobs`
/// above 1, that many worker threads lay out and prepare pages at once,
/// `prepare` running on several pages together, while `finish` still sees
/// them in order; at most `jobs` + 2 whole pages are held at a time (`jobs`
/// for RESULT), whatever the length of the trace. With 1, everything runs
/// on the calling thread, into one page reused from page to page.
void pipePages(const RenderLayout& layout, int jobs, PipelineFinish needs,
    const std::function<void(PipelinePage&)>& prepare, const std::function<void(PipelinePage&)>& finish);

/// The worker threads `tdf render` uses unless told: the hardware's, at most 16.
int defaultRenderJobs();

#endif
