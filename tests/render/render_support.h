// Helpers of the renderer tests: a trace read from the fixtures, its pages, and images compared.
#ifndef WCET_TESTS_RENDER_RENDER_SUPPORT_H
#define WCET_TESTS_RENDER_RENDER_SUPPORT_H

#include "renderlayout.h"
#include "tcf.h"
#include "tdf.h"

#include <QImage>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

/// Makes sure a QGuiApplication exists (fonts need one); created once.
void ensureGui();

/// The fixture traces by name (without ".tdf"): each is read after the
/// fixture "defs.tdf" with the example configuration "uml.tcf".
extern const char* const TRACE_FIXTURES[];
extern const int TRACE_FIXTURE_COUNT;

/// The example configuration and a reader that read `defs.tdf` then the
/// fixture `name`.tdf; no report is expected.
class ReadTrace {
public:
    explicit ReadTrace(const QString& name);
    ~ReadTrace();
    ReadTrace(const ReadTrace&) = delete;
    ReadTrace& operator=(const ReadTrace&) = delete;

    /// The objects of the list in order (index = the dump's #N).
    std::vector<TDFObject*> objects() const;

    TCFList* configurations;
    std::unique_ptr<TDF> reader;
};

/// Every page of a layout.
std::vector<RenderPage> allPages(const RenderLayout& layout);

/// The shown text of an element of `page`, for comparisons and messages.
std::string shownText(const RenderPage& page, const RenderElement& element);

/// The share of pixels (0 to 1) whose colours differ by more than `tolerance`
/// in any channel; images of different sizes differ entirely.
double differingShare(const QImage& a, const QImage& b, int tolerance);

/// A fresh empty folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    QString path(const QString& name) const { return path_ + "/" + name; }

private:
    QString path_;
};

} // namespace rendertest

#endif
