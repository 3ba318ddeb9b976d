// Reading the fixture traces, collecting pages and comparing images for the renderer tests.
#include "render_support.h"

#include "qarestext.h"
#include "tcfloader.h"
#include "tdfobject.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>

namespace rendertest {

// Gives the renderer tests parsed traces, laid-out pages, image comparison and temporary folders.
// A ReadTrace parses the configuration, then feeds the shared definitions and one fixture to the
// same reader, whose object list keeps that order. Pages come from a layout by page number, and
// images are compared pixel by pixel.
void ensureGui()
{
    if (QGuiApplication::instance())
        return;
    // QGuiApplication keeps references to argc and argv, so both must outlive this call.
    static int argc = 1;
    static char name[] = "render_tests";
    static char* argv[] = { name, nullptr };
    // Qt picks the platform plugin while the application is constructed, so this comes first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

const char* const TRACE_FIXTURES[]
    = { "calls", "nested", "lifetime", "loops", "annotations", "threads", "world", "escapes", "empty" };
const int TRACE_FIXTURE_COUNT = sizeof TRACE_FIXTURES / sizeof TRACE_FIXTURES[0];

ReadTrace::ReadTrace(const QString& name)
{
    std::unique_ptr<QARes> tree(QAResText::parseFile(EXAMPLES_DIR "/uml.tcf"));
    configurations = readTCFFromResources(tree.get(), nullptr);
    reader.reset(new TDF(configurations));
    reader->readFile(FIXTURE_DIR "/defs.tdf");
    reader->readFile(QString(FIXTURE_DIR "/%1.tdf").arg(name));
}

ReadTrace::~ReadTrace()
{
    // The reader was built on the configurations, so it goes first; left to member destruction, it
    // would outlive them.
    reader.reset();
    delete configurations;
}

std::vector<TDFObject*> ReadTrace::objects() const
{
    std::vector<TDFObject*> list;
    reader->objects_.forEach([&](TDFObject* object) { list.push_back(object); });
    return list;
}

std::string shownText(const RenderPage& page, const RenderElement& element)
{
    return page.text(element).toString().toStdString();
}

std::vector<RenderPage> allPages(const RenderLayout& layout)
{
    std::vector<RenderPage> pages(layout.pageCount());
    for (int n = 0; n < layout.pageCount(); ++n)
        layout.layoutPage(n, pages[n]);
    return pages;
}

double differingShare(const QImage& a, const QImage& b, int tolerance)
{
    // Null images count as wholly different, which also keeps the division below from having zero
    // pixels.
    if (a.size() != b.size() || a.isNull())
        return 1;
    // In RGB32 a pixel is one QRgb, which the casts below rely on.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long long differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        // A pixel counts once however many channels differ; at tolerance 8, 100 against 108 is
        // equal and 109 is not.
        for (int column = 0; column < x.width(); ++column)
            if (std::abs(qRed(p[column]) - qRed(q[column])) > tolerance
                || std::abs(qGreen(p[column]) - qGreen(q[column])) > tolerance
                || std::abs(qBlue(p[column]) - qBlue(q[column])) > tolerance)
                ++differing;
    }
    return double(differing) / (double(x.width()) * x.height());
}

ScratchFolder::ScratchFolder()
    : path_(QDir::tempPath() + "/render-test-" + QUuid::createUuid().toString(QUuid::Id128))
{
    QDir().mkpath(path_);
}

ScratchFolder::~ScratchFolder() { QDir(path_).removeRecursively(); }

} // namespace rendertest
