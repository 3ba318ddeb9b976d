// The backends agree: SVG through Qt's SVG renderer and through a real browser, PNG and PDF drawn with
// QPainter.
#include "render_support.h"
#include "tool_support.h"

#include "painterbackend.h"
#include "qttextmeasurer.h"
#include "renderlayout.h"
#include "style.h"
#include "svgwriter.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace rendertest;

namespace {

// Colour steps a pixel may differ by (anti-aliasing of text and slanted
// edges), and the share of pixels allowed to differ by more.
const int pixelTolerance = 80;
const double differingAllowed = 0.01;

struct DrawnPage {
    QByteArray svg;
    QImage png;
    QSize size;
};

// A laid-out page as SVG bytes and as the PNG backend's image.
DrawnPage drawPage(const RenderPage& page)
{
    DrawnPage drawn;
    QBuffer buffer(&drawn.svg);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SvgWriter::writePage(page, buffer));
    drawn.size = QSize(int(page.width), int(page.height));
    drawn.png = QImage(drawn.size, QImage::Format_RGB32);
    drawn.png.fill(Qt::white);
    QPainter painter(&drawn.png);
    paintRenderPage(painter, page);
    painter.end();
    return drawn;
}

// The first page of a fixture trace as SVG bytes and as the PNG backend's image.
DrawnPage drawFirstPage(const char* name)
{
    ensureGui();
    ReadTrace trace(name);
    QtTextMeasurer measurer;
    RenderLayout layout(*trace.reader, measurer, RenderOptions());
    RenderPage page;
    layout.layoutPage(0, page);
    return drawPage(page);
}

// The SVG drawn by Qt's SVG renderer.
QImage qtSvgImage(const DrawnPage& drawn)
{
    QSvgRenderer renderer(drawn.svg);
    QImage image(drawn.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

class BackendsAgree : public ::testing::TestWithParam<const char*> { };

TEST_P(BackendsAgree, QtSvgRendererDrawsWhatThePainterDraws)
{
    const DrawnPage drawn = drawFirstPage(GetParam());
    QSvgRenderer renderer(drawn.svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), drawn.size);
    EXPECT_LT(differingShare(qtSvgImage(drawn), drawn.png, pixelTolerance), differingAllowed);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BackendsAgree, ::testing::ValuesIn(TRACE_FIXTURES, TRACE_FIXTURES + TRACE_FIXTURE_COUNT));

// A box's border in a dashed style: drawn solid by both backends (the line
// pattern is for lines and bars), unbroken along its top edge.
struct DashedBox {
    const char* name;
    RenderKind kind;
};

class DashedBoxBorder : public ::testing::TestWithParam<DashedBox> { };

TEST_P(DashedBoxBorder, IsSolidInThePngAndTheSvg)
{
    ensureGui();
    Style dashed("dashed", 1);
    dashed.setLineStyle(Style::DASH_LINE);
    RenderPage page;
    page.width = 60;
    page.height = 40;
    RenderElement box;
    box.kind = GetParam().kind;
    box.style = &dashed;
    box.x = 10;
    box.y = 10.5;
    box.x2 = 50;
    box.y2 = 30.5;
    page.elements.push_back(box);

    const DrawnPage drawn = drawPage(page);
    const QImage svg = qtSvgImage(drawn);
    for (int x = 11; x < 50; ++x) {
        EXPECT_LT(qGray(drawn.png.pixel(x, 10)), 128) << "PNG gap at x " << x;
        EXPECT_LT(qGray(svg.pixel(x, 10)), 128) << "SVG gap at x " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DashedBoxBorder,
    ::testing::Values(DashedBox { "action", RenderKind::ActionBox }, DashedBox { "note", RenderKind::Note },
        DashedBox { "head", RenderKind::LifelineHead }),
    [](const ::testing::TestParamInfo<DashedBox>& info) { return info.param.name; });

// An arrow head of every shape, on a solid and on a dashed line: the SVG's
// head (a subpath of its line's path, or of the group's head path) is
// drawn as the PNG's, filled where the shape is, never dashed.
struct ArrowCase {
    const char* name;
    RenderKind kind;
    Style::Arrow arrow;
    Style::Line line;
};

void PrintTo(const ArrowCase& row, std::ostream* out) { *out << row.name; }

class ArrowHeads : public ::testing::TestWithParam<ArrowCase> { };

TEST_P(ArrowHeads, LookAlikeInThePngAndTheSvg)
{
    ensureGui();
    Style style("arrow", 1);
    style.setArrowStyle(GetParam().arrow);
    style.setLineStyle(GetParam().line);
    RenderPage page;
    page.width = 60;
    page.height = 30;
    for (const bool right : { true, false }) {
        RenderElement arrow;
        arrow.kind = GetParam().kind;
        arrow.style = &style;
        arrow.x = right ? 5 : 55;
        arrow.x2 = right ? 50 : 10;
        arrow.y = arrow.y2 = right ? 8.5 : 21.5;
        page.elements.push_back(arrow);
    }

    const DrawnPage drawn = drawPage(page);
    const QImage svg = qtSvgImage(drawn);
    for (const QRect& head : { QRect(38, 2, 14, 13), QRect(8, 15, 14, 13) })
        EXPECT_EQ(differingShare(svg.copy(head), drawn.png.copy(head), pixelTolerance), 0)
            << drawn.svg.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ArrowHeads,
    ::testing::Values(
        ArrowCase { "PlainOnSolidCall", RenderKind::MessageArrow, Style::PLAIN_ARROW, Style::SOLID_LINE },
        ArrowCase { "OpenOnSolidCall", RenderKind::MessageArrow, Style::OPEN_ARROW, Style::SOLID_LINE },
        ArrowCase { "OpenOnDashedCall", RenderKind::MessageArrow, Style::OPEN_ARROW, Style::DASH_LINE },
        ArrowCase { "HalfOnDottedCall", RenderKind::MessageArrow, Style::HALF_ARROW, Style::DOT_LINE },
        ArrowCase { "HalfOnReturn", RenderKind::ReturnArrow, Style::HALF_ARROW, Style::SOLID_LINE },
        ArrowCase { "PlainOnReturn", RenderKind::ReturnArrow, Style::PLAIN_ARROW, Style::SOLID_LINE },
        ArrowCase { "PlainOnDashedCreation", RenderKind::Creation, Style::PLAIN_ARROW, Style::DASH_LINE }),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

// Headless Chromium takes a screenshot of the SVG file; a browser that
// cannot start fails the test.
QImage browserScreenshot(const ScratchFolder& scratch, const QString& svg, const QSize& size)
{
    QStringList arguments = { "--headless", "--disable-gpu", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--hide-scrollbars", "--force-device-scale-factor=1", "--user-data-dir=" + scratch.path("profile"),
        QString("--window-size=%1,%2").arg(size.width()).arg(size.height()),
        "--screenshot=" + scratch.path("shot.png"), "file://" + svg };
    // The browser's sandbox refuses to run as root.
    if (geteuid() == 0)
        arguments.prepend("--no-sandbox");
    QProcess browser;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", scratch.path(""));
    browser.setProcessEnvironment(environment);
    browser.start("chromium", arguments);
    if (!browser.waitForStarted(20000)) {
        ADD_FAILURE() << "chromium could not start: " << browser.errorString().toStdString();
        return QImage();
    }
    browser.waitForFinished(120000);
    EXPECT_EQ(browser.exitCode(), 0) << browser.readAllStandardError().toStdString();
    return QImage(scratch.path("shot.png"));
}

TEST(Browser, ChromiumShowsThePageThePainterDraws)
{
    for (const char* name : { "annotations", "threads" }) {
        const DrawnPage drawn = drawFirstPage(name);
        ScratchFolder scratch;
        QFile file(scratch.path("page.svg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(drawn.svg);
        file.close();
        const QImage shot = browserScreenshot(scratch, scratch.path("page.svg"), drawn.size);
        ASSERT_FALSE(shot.isNull()) << name << ": no screenshot";
        ASSERT_EQ(shot.size(), drawn.size) << name;
        // An SVG error would show the browser's error page instead of the diagram.
        EXPECT_LT(differingShare(shot, drawn.png, pixelTolerance), differingAllowed) << name;
    }
}

// The PDF of a trace of several pages: one PDF page per diagram page, each
// drawn, with every font embedded.
TEST(Pdf, OnePagePerDiagramPageWithEmbeddedFonts)
{
    ScratchFolder scratch;
    const ToolRun run = runTool({ "render", "-c", example("uml.tcf"), "--page-size", "3", "-o",
        scratch.path("loops.pdf"), fixture("defs.tdf"), fixture("loops.tdf") });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.toStdString(), "3 pages written\n");

    QProcess pages;
    pages.start("pdftoppm", { "-r", "72", "-png", scratch.path("loops.pdf"), scratch.path("page") });
    ASSERT_TRUE(pages.waitForStarted(20000)) << "pdftoppm could not start";
    pages.waitForFinished(60000);
    ASSERT_EQ(pages.exitCode(), 0) << pages.readAllStandardError().toStdString();
    for (int n = 1; n <= 3; ++n) {
        const QImage image(scratch.path(QString("page-%1.png").arg(n)));
        ASSERT_FALSE(image.isNull()) << "page " << n;
        QImage blank(image.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_GT(differingShare(image, blank, 16), 0.01) << "page " << n << " is blank";
    }
    EXPECT_FALSE(QFile::exists(scratch.path("page-4.png")));

    QProcess fonts;
    fonts.start("pdffonts", { scratch.path("loops.pdf") });
    ASSERT_TRUE(fonts.waitForStarted(20000)) << "pdffonts could not start";
    fonts.waitForFinished(60000);
    const QStringList lines = QString(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << "no font in the PDF";
    for (const QString& line : lines.mid(2)) {
        // name type encoding emb sub uni object ID: "emb" is the fourth column from the end but two.
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        EXPECT_EQ(columns[columns.size() - 5], "yes") << line.toStdString();
        EXPECT_TRUE(line.contains("DejaVu")) << line.toStdString();
    }
}

} // namespace
