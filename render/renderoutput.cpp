// Naming, opening and writing the files of every trace's diagram.
#include "renderoutput.h"

#include "painterbackend.h"
#include "svgwriter.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Looks only at the end of the lower-cased path, so "A.PNG" gives PNG; `format` is left untouched
// when the result is false.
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

// `trace` 0 means no trace number, and `page` counts from 0: "out/d.svg" with trace 2 and page 0
// of 3 gives "out/d-2-1.svg"; with trace 0 and one page it stays as it is.
QString RenderOutput::fileName(int trace, int page, int pageCount) const
{
    QString suffix;
    if (trace > 0)
        suffix += QString("-%1").arg(trace);
    if (pageCount > 1 && format_ != RenderFormat::PDF)
        suffix += QString("-%1").arg(page + 1);
    const int dot = path_.lastIndexOf('.');
    const int slash = path_.lastIndexOf('/');
    // A dot in a directory name or at the start of the file name is no extension, so the suffix
    // goes to the end: "a.b/c" (dot 1, slash 3) becomes "a.b/c-1".
    if (dot <= slash + 1)
        return path_ + suffix;
    return path_.left(dot) + suffix + path_.mid(dot);
}

// A failure is reported here once, so addTrace() only has to remember the result.
bool RenderOutput::writePage(const RenderPage& page, const QString& name, RenderPdfDocument* pdf)
{
    QString error;
    bool written = false;
    if (pdf) {
        written = pdf->addPage(page, &error);
    } else if (format_ == RenderFormat::PNG) {
        written = writePngPage(page, name, &error);
    } else if (path_ == "-") {
        QFile out;
        written = out.open(stdout, QIODevice::WriteOnly) && SvgWriter::writePage(page, out);
        if (!written)
            error = "cannot write the standard output";
    } else {
        QFile out(name);
        written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && SvgWriter::writePage(page, out);
        if (!written)
            error = QString("cannot write %1").arg(name);
    }
    if (!written)
        report_(error);
    return written;
}

bool RenderOutput::addTrace(TDF& reader)
{
    const int trace = ++traces_;
    if (trace == 2 && path_ != "-") {
        // A second trace: the first one's files take their trace number.
        files_.clear();
        for (int page = 0; page < first_trace_files_.size(); ++page) {
            const QString numbered = fileName(1, page, first_trace_pages_);
            // QFile::rename does not overwrite, so a file left under the numbered name has to go
            // first.
            QFile::remove(numbered);
            if (!QFile::rename(first_trace_files_[page], numbered))
                report_(QString("cannot rename %1 to %2").arg(first_trace_files_[page], numbered));
            files_ << numbered;
        }
    }
    RenderLayout layout(reader, measurer_, options_);
    const int pages = layout.pageCount();
    // The first trace is written without a number, since a second may not come; the block above
    // adds it later.
    const int numbered = trace == 1 ? 0 : trace;
    std::unique_ptr<RenderPdfDocument> pdf;
    if (format_ == RenderFormat::PDF)
        pdf.reset(new RenderPdfDocument(fileName(numbered, 0, pages)));
    bool ok = true;
    int written = 0;
    RenderPage page;
    for (int number = 0; number < pages; ++number) {
        layout.layoutPage(number, page);
        const QString name = fileName(numbered, number, pages);
        if (!writePage(page, name, pdf.get())) {
            ok = false;
            continue;
        }
        ++written;
        // A PDF is listed only after finish() succeeds, and standard output has no file to list.
        if (!pdf && path_ != "-") {
            files_ << name;
            if (trace == 1)
                first_trace_files_ << name;
        }
    }
    if (pdf) {
        QString error;
        if (!pdf->finish(&error)) {
            report_(error);
            ok = false;
            // The pages all sit in the one file that failed, so none counts as written.
            written = 0;
        }
        if (written) {
            const QString name = fileName(numbered, 0, pages);
            files_ << name;
            if (trace == 1)
                first_trace_files_ << name;
        }
    }
    // Kept for fileName() when the second trace renames these files; a PDF is one file however
    // many pages it has.
    if (trace == 1)
        first_trace_pages_ = pdf ? 1 : pages;
    pages_written_ += written;
    return ok;
}
