// RenderOutput: the diagrams of every trace of an input, written page by page to files.
#ifndef WCET_RENDER_RENDEROUTPUT_H
#define WCET_RENDER_RENDEROUTPUT_H

#include "renderlayout.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QIODevice;
class TDF;
class TextMeasurer;
class RenderPdfDocument;
struct PipelinePage;

/// The output formats.
enum class RenderFormat { SVG, PNG, PDF };

/// The format a file name's extension names (".svg", ".png", ".pdf", in any
/// case); false for any other name. "-" (standard output) is SVG.
bool renderFormatOf(const QString& path, RenderFormat* format);

/// Writes one diagram per trace: each trace is laid out, then each page is
/// laid out, written and freed before the next. File names: OUT for one
/// page of one trace; OUT-P (page P from 1, before the extension) for the
/// pages of an SVG or PNG trace of several pages; with several traces the
/// trace number comes first (OUT-T, OUT-T-P): the first trace's files are
/// renamed when a second trace arrives. A PDF holds every page of its
/// trace. "-" writes every page as SVG on `stdout` one document after another.
class RenderOutput {
public:
    /// `measurer` must outlive the output; `report` receives every problem
    /// (one line each, without a trailing newline).
    RenderOutput(const QString& path, RenderFormat format, const RenderOptions& options,
        const TextMeasurer& measurer, std::function<void(const QString&)> report);
    ~RenderOutput();
    RenderOutput(const RenderOutput&) = delete;
    RenderOutput& operator=(const RenderOutput&) = delete;

    /// Pages laid out at once on that many threads (1, the default: one
    /// after another on the calling thread), which also share the walk over
    /// a long trace before its pages. SVG pages are also written on
    /// those threads; PNG and PDF pages are drawn on the calling thread. The
    /// files, and the problems reported, are the same for any number.
    void setJobs(int jobs) { jobs_ = jobs; }

    /// Draws the trace the reader holds now. False when a page could not be
    /// written (reported; the other pages are still written).
    bool addTrace(TDF& reader);
    /// The pages written so far, over every trace.
    int pagesWritten() const { return pages_written_; }
    /// The files written so far, under their final names.
    QStringList files() const { return files_; }

private:
    QString fileName(int trace, int page, int pageCount) const;
    /// What can be made of a page on a worker thread: an SVG file written,
    /// or the document for the standard output.
    void preparePage(PipelinePage& page, int trace) const;
    /// The rest, in page order: the drawing of a PNG or PDF page, the
    /// writing on the standard output; false when it failed (reported).
    bool finishPage(PipelinePage& page, int trace, RenderPdfDocument* pdf);

    QString path_;
    RenderFormat format_;
    RenderOptions options_;
    const TextMeasurer& measurer_;
    std::function<void(const QString&)> report_;
    int jobs_ = 1;
    int traces_ = 0;
    int pages_written_ = 0;
    QStringList files_;
    /// The first trace's files, named as for a single trace, and their page count.
    QStringList first_trace_files_;
    int first_trace_pages_ = 0;
};

#endif
