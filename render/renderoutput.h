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

    /// Draws the trace the reader holds now. False when a page could not be
    /// written (reported; the other pages are still written).
    bool addTrace(TDF& reader);
    /// The pages written so far, over every trace.
    int pagesWritten() const { return pages_written_; }
    /// The files written so far, under their final names.
    QStringList files() const { return files_; }

private:
    QString fileName(int trace, int page, int pageCount) const;
    bool writePage(const RenderPage& page, const QString& name, RenderPdfDocument* pdf);

    QString path_;
    RenderFormat format_;
    RenderOptions options_;
    const TextMeasurer& measurer_;
    std::function<void(const QString&)> report_;
    int traces_ = 0;
    int pages_written_ = 0;
    QStringList files_;
    /// The first trace's files, named as for a single trace, and their page count.
    QStringList first_trace_files_;
    int first_trace_pages_ = 0;
};

#endif
