// Writing the viewer page of every trace read.
#include "renderhtml.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// The page of trace n when there are several: the number before the extension.
QString numberedPath(const QString& output, int n)
{
    const QFileInfo info(output);
    const QString base = output.left(output.size() - info.suffix().size() - 1);
    return QString("%1-%2.%3").arg(base).arg(n).arg(info.suffix());
}

} // namespace

bool isHtmlOutput(const QString& output)
{
    const QString suffix = QFileInfo(output).suffix().toLower();
    return suffix == "html" || suffix == "htm";
}

ViewerPages::ViewerPages(const QString& output, const QString& source, const QString& scale)
    : output_(output)
    , source_(QFileInfo(source).fileName())
{
    options_.scale = scale.isEmpty() ? "logical" : scale;
}

void ViewerPages::addTrace(TDF& reader, int number)
{
    // One trace keeps the name asked for; a second numbers both, as the
    // other formats do.
    if (number == 2 && !written_.isEmpty()) {
        const QString first = numberedPath(output_, 1);
        QFile::remove(first);
        if (QFile::rename(output_, first))
            written_[0] = first;
    }
    const QString path = number == 1 ? output_ : numberedPath(output_, number);
    options_.title = number == 1 ? source_ : QString("%1 (trace %2)").arg(source_).arg(number);
    QString error;
    if (HtmlViewer::writeFile(reader, options_, path, &error)) {
        written_ << path;
        return;
    }
    std::fprintf(stderr, "tdf: %s\n", error.toLocal8Bit().constData());
    failed_ = true;
}

bool ViewerPages::finish() const
{
    std::fprintf(stderr, "%d page%s written\n", int(written_.size()), written_.size() == 1 ? "" : "s");
    return !failed_;
}
