// Naming, opening and writing the files of every trace's diagram.
#include "renderoutput.h"

#include "pagepipeline.h"
#include "painterbackend.h"
#include "svgwriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Turns each trace into diagram files, or into SVG documents on the standard output. addTrace
// builds the layout and sends its pages through pipePages with two steps: preparePage does the SVG
// work that needs only its own slot, and finishPage draws PNG and PDF pages, writes to the
// standard output and reports failures. Both take their names from fileName, so a page gets the
// same name where it is written and where it is listed. The trace counter and the first trace's
// file list live across calls, because a second trace changes the names of the first one's files.
bool renderFormatOf(const QString& path, RenderFormat* format)
{
    const QString lower = path.toLower();
    if (path == "-" || lower.endsWith(".svg"))
        *format = RenderFormat::SVG;
    else if (lower.endsWith(".png"))
        *format = RenderFormat::PNG;
    else if (lower.endsWith(".pdf"))
        *format = RenderFormat::PDF;
    else
        return false;
    return true;
}

RenderOutput::RenderOutput(const QString& path, RenderFormat format, const RenderOptions& options,
    const TextMeasurer& measurer, std::function<void(const QString&)> report)
    : path_(path)
    , format_(format)
    , options_(options)
    , measurer_(measurer)
    , report_(std::move(report))
{
}

RenderOutput::~RenderOutput() = default;

// For "out.svg", trace 2 and page 0 of 3 give "out-2-1.svg"; trace 0 means no trace number, so a
// single page stays "out.svg".
QString RenderOutput::fileName(int trace, int page, int pageCount) const
{
    QString suffix;
    if (trace > 0)
        suffix += QString("-%1").arg(trace);
    if (pageCount > 1 && format_ != RenderFormat::PDF)
        suffix += QString("-%1").arg(page + 1);
    // The suffix goes before the last dot only if that dot belongs to the file name and is not its
    // first character: "a.b/out" and "a/.svg" get it at the end.
    const int dot = path_.lastIndexOf('.');
    const int slash = path_.lastIndexOf('/');
    if (dot <= slash + 1)
        return path_ + suffix;
    return path_.left(dot) + suffix + path_.mid(dot);
}

// Touches no member, only the slot. PNG and PDF pages leave with `written` false, which finishPage
// then sets.
void RenderOutput::preparePage(PipelinePage& slot, int trace) const
{
    slot.written = false;
    slot.error.clear();
    slot.document.clear();
    if (format_ != RenderFormat::SVG)
        return;
    if (path_ == "-") {
        QBuffer document(&slot.document);
        document.open(QIODevice::WriteOnly);
        SvgWriter::writePage(slot.page, document);
        return;
    }
    const QString name = fileName(trace, slot.page.number, slot.page.page_count);
    QFile out(name);
    // A small page, or the end of a larger one, stays in the file's buffer
    // until it is flushed: a full disk shows only then.
    slot.written = out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && SvgWriter::writePage(slot.page, out) && out.flush();
    if (!slot.written)
        slot.error = QString("cannot write %1").arg(name);
}

// An SVG page bound for a file matches no branch: its result from preparePage is just reported and
// returned.
bool RenderOutput::finishPage(PipelinePage& slot, int trace, RenderPdfDocument* pdf)
{
    if (pdf) {
        slot.written = pdf->addPage(slot.page, &slot.error);
    } else if (format_ == RenderFormat::PNG) {
        slot.written
            = writePngPage(slot.page, fileName(trace, slot.page.number, slot.page.page_count), &slot.error);
    } else if (path_ == "-") {
        QFile out;
        slot.written = out.open(stdout, QIODevice::WriteOnly)
            && out.write(slot.document) == slot.document.size() && out.flush();
        if (!slot.written)
            slot.error = "cannot write the standard output";
    }
    if (!slot.written)
        report_(slot.error);
    return slot.written;
}

bool RenderOutput::addTrace(TDF& reader)
{
    const int trace = ++traces_;
    if (trace == 2 && path_ != "-") {
        // A second trace: the first one's files take their trace number.
        files_.clear();
        for (int page = 0; page < first_trace_files_.size(); ++page) {
            const QString numbered = fileName(1, page, first_trace_pages_);
            // QFile::rename refuses to overwrite, so a file left under the numbered name must go
            // first.
            QFile::remove(numbered);
            if (!QFile::rename(first_trace_files_[page], numbered))
                report_(QString("cannot rename %1 to %2").arg(first_trace_files_[page], numbered));
            files_ << numbered;
        }
    }
    RenderLayout layout(reader, measurer_, options_, jobs_);
    const int pages = layout.pageCount();
    // The first trace is written without a number, as a second may never come.
    const int numbered = trace == 1 ? 0 : trace;
    std::unique_ptr<RenderPdfDocument> pdf;
    if (format_ == RenderFormat::PDF)
        pdf.reset(new RenderPdfDocument(fileName(numbered, 0, pages)));
    bool ok = true;
    int written = 0;
    // SVG files are written whole where they are laid out.
    const bool writtenWhole = format_ == RenderFormat::SVG && path_ != "-";
    pipePages(
        layout, jobs_, writtenWhole ? PipelineFinish::RESULT : PipelineFinish::PAGE,
        [&](PipelinePage& slot) { preparePage(slot, numbered); },
        [&](PipelinePage& slot) {
            if (!finishPage(slot, numbered, pdf.get())) {
                ok = false;
                return;
            }
            ++written;
            if (!pdf && path_ != "-") {
                const QString name = fileName(numbered, slot.page.number, pages);
                files_ << name;
                if (trace == 1)
                    first_trace_files_ << name;
            }
        });
    if (pdf) {
        QString error;
        if (!pdf->finish(&error)) {
            report_(error);
            ok = false;
            // An unfinished PDF holds no usable page, so none is counted and the file is not
            // listed.
            written = 0;
        }
        if (written) {
            const QString name = fileName(numbered, 0, pages);
            files_ << name;
            if (trace == 1)
                first_trace_files_ << name;
        }
    }
    if (trace == 1)
        first_trace_pages_ = pdf ? 1 : pages;
    pages_written_ += written;
    return ok;
}
